/*
 * The interface texts in English and Arabic, kept as rows of key, English text and Arabic text.
 * rows() holds the data in order, and keys() turns those rows into one lookup table per language
 * code. The two languages always have the same 50 keys because each row fills both.
 */
#include "local.h"

// The list is built anew on each call rather than held in a static, so each caller gets its own
// copy. The @count in the new_notification and new_messages texts is literal text, in the English
// and the Arabic alike. Any text that carries it must keep it unchanged, or a count put into that
// text has nowhere to go. The "arabic" row gives the language's own name in both columns, so that
// entry reads the same whichever language is current. The rows "edit_profile" and "profile_edit"
// share one Arabic text.
QList<MyLocal::Row> MyLocal::rows() {
  // Each row lists key, English, then Arabic, in the field order of Row. A row that leaves out its
  // Arabic text would leave that field default-constructed, so it would appear in the table as an
  // empty text, not as a missing key.
  return {
      {QStringLiteral("brenvale_school"), QStringLiteral("Brenvale School"), QStringLiteral("مدرسة برينفال")},
      {QStringLiteral("welcome"), QStringLiteral("Welcome"), QStringLiteral("أهلاً بك")},
      {QStringLiteral("welcome_brenvale_school"), QStringLiteral("Welcome to Brenvale School"), QStringLiteral("مرحبًا بك في مدرسة برينفال")},
      {QStringLiteral("choose_subject"), QStringLiteral("Choose your subject"), QStringLiteral("اختر موضوعك")},
      {QStringLiteral("new_notification"), QStringLiteral("You have @count new notifications"), QStringLiteral("لديك @count إخطار جديد")},
      {QStringLiteral("new_messages"), QStringLiteral("You have @count new messages"), QStringLiteral("لديك @count رسائل جديدة")},
      {QStringLiteral("no_messages"), QStringLiteral("No messages"), QStringLiteral("لا توجد رسائل")},
      {QStringLiteral("profile"), QStringLiteral("Profile"), QStringLiteral("الملف الشخصي")},
      {QStringLiteral("settings"), QStringLiteral("Settings"), QStringLiteral("الإعدادات")},
      {QStringLiteral("login"), QStringLiteral("Login"), QStringLiteral("تسجيل الدخول")},
      {QStringLiteral("logout"), QStringLiteral("Logout"), QStringLiteral("تسجيل الخروج")},
      {QStringLiteral("no_data"), QStringLiteral("No data available"), QStringLiteral("لا توجد بيانات")},
      {QStringLiteral("error"), QStringLiteral("Error"), QStringLiteral("خطأ")},
      {QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("الاسم")},
      {QStringLiteral("email"), QStringLiteral("Email"), QStringLiteral("البريد الإلكتروني")},
      {QStringLiteral("personal_id"), QStringLiteral("Personal ID"), QStringLiteral("الرقم الشخصي")},
      {QStringLiteral("enter_your_personal_id"), QStringLiteral("Enter your personal ID"), QStringLiteral("أدخل الرقم الشخصي الخاص بك")},
      {QStringLiteral("password"), QStringLiteral("Password"), QStringLiteral("كلمة المرور")},
      {QStringLiteral("enter_your_password"), QStringLiteral("Enter your password"), QStringLiteral("أدخل كلمة المرور الخاصة بك")},
      {QStringLiteral("class_id"), QStringLiteral("Class ID"), QStringLiteral("معرف الصف")},
      {QStringLiteral("class_name"), QStringLiteral("Class Name"), QStringLiteral("اسم الصف")},
      {QStringLiteral("subjects"), QStringLiteral("Subjects"), QStringLiteral("المواضيع")},
      {QStringLiteral("profile_settings"), QStringLiteral("Profile Settings"), QStringLiteral("إعدادات الملف الشخصي")},
      {QStringLiteral("application_settings"), QStringLiteral("Application Settings"), QStringLiteral("إعدادات التطبيق")},
      {QStringLiteral("enable_notifications"), QStringLiteral("Enable Notifications"), QStringLiteral("تمكين الإشعارات")},
      {QStringLiteral("language_settings"), QStringLiteral("Language Settings"), QStringLiteral("إعدادات اللغة")},
      {QStringLiteral("select_language"), QStringLiteral("Select Language"), QStringLiteral("اختر اللغة")},
      {QStringLiteral("english"), QStringLiteral("English"), QStringLiteral("الإنجليزية")},
      {QStringLiteral("arabic"), QStringLiteral("العربية"), QStringLiteral("العربية")},
      {QStringLiteral("edit_profile"), QStringLiteral("Edit Profile"), QStringLiteral("تعديل الملف الشخصي")},
      {QStringLiteral("enter_new_password"), QStringLiteral("Enter new password"), QStringLiteral("أدخل كلمة مرور جديدة")},
      {QStringLiteral("update"), QStringLiteral("Update"), QStringLiteral("تحديث")},
      {QStringLiteral("deleted"), QStringLiteral("Deleted!"), QStringLiteral("تم الحذف!")},
      {QStringLiteral("deleted_message"), QStringLiteral("Student has been deleted."), QStringLiteral("تم حذف الطالب.")},
      {QStringLiteral("updated"), QStringLiteral("Updated!"), QStringLiteral("تم التحديث!")},
      {QStringLiteral("updated_message"), QStringLiteral("Password has been updated."), QStringLiteral("تم تحديث كلمة المرور.")},
      {QStringLiteral("profile_edit"), QStringLiteral("Profile Edit"), QStringLiteral("تعديل الملف الشخصي")},
      {QStringLiteral("profile_view"), QStringLiteral("Profile View"), QStringLiteral("عرض الملف الشخصي")},
      {QStringLiteral("settings_view"), QStringLiteral("Settings View"), QStringLiteral("عرض الإعدادات")},
      {QStringLiteral("login_view"), QStringLiteral("Login View"), QStringLiteral("عرض تسجيل الدخول")},
      {QStringLiteral("home_page_view"), QStringLiteral("Home Page View"), QStringLiteral("عرض الصفحة الرئيسية")},
      {QStringLiteral("quiz_category_view"), QStringLiteral("Quiz Category View"), QStringLiteral("عرض فئة الاختبار")},
      {QStringLiteral("dark_mode"), QStringLiteral("Dark Mode"), QStringLiteral("الوضع الداكن")},
      {QStringLiteral("notification_settings"), QStringLiteral("Notification Settings"), QStringLiteral("إعدادات الإشعارات")},
      {QStringLiteral("notifications"), QStringLiteral("Notifications"), QStringLiteral("الإشعارات")},
      {QStringLiteral("teacher"), QStringLiteral("Teacher"), QStringLiteral("المعلم")},
      {QStringLiteral("watch_video"), QStringLiteral("Watch Video"), QStringLiteral("شاهد الفيديو")},
      {QStringLiteral("description"), QStringLiteral("Description"), QStringLiteral("الوصف")},
      {QStringLiteral("by"), QStringLiteral("By"), QStringLiteral("بواسطة")},
      {QStringLiteral("date"), QStringLiteral("Date"), QStringLiteral("التاريخ")},
  };
}

// Goes through rows() once in order and adds each key to both languages. Because this calls
// rows(), every call rebuilds the whole list and then the whole table. A caller that looks texts
// up often should keep the result rather than call this again.
kit::TranslationTable MyLocal::keys() const {
  // Starts empty. The "en" and "ar" entries appear only as the loop reaches them, so a row list
  // with no rows would give a table with no languages at all.
  kit::TranslationTable table;
  // Both languages are filled in the same pass. This is what keeps their key sets identical: a key
  // can never exist in one language and be missing from the other.
  for (const Row& row : rows()) {
    // The language codes here must match the codes passed to the translation kit's setLanguage,
    // such as the code changeLocale receives. A mismatch would find no table for that language.
    table[QStringLiteral("en")].insert(row.key, row.en);
    table[QStringLiteral("ar")].insert(row.key, row.ar);
  }
  return table;
}
