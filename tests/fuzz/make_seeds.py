#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into corpus/<target>/: valid inputs of every kind,
and deep, wide and out-of-range ones. Run again after changing it; the files are committed."""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"

# fuzz_answers: the first byte is (content type << 4) | endpoint.
ENDPOINTS = ["login", "getStudentInfo", "logout", "lessons", "subjectsForClass", "classes",
             "messages", "count", "subjects", "classInfo"]
UTF8_JSON = 2      # "application/json; charset=utf-8"
NO_HEADER = 0
LATIN1 = 5         # "application/problem+json; charset=iso-8859-1"
ASCII = 4          # "text/html; charset=us-ascii"

STUDENT = {"student_id": 7, "name": "ليلى Ann", "email": "l@x.org", "password": "", "personal_id": "P 1",
           "class_id": 3, "device_id": None}
LESSON = {"lesson_id": 1, "subject_id": 12, "title": "الدرس 1", "teacher": "أ. سارة", "time": "09:30",
          "lesson_date": "2024-03-01", "video_url": "https://school.example/v/1.mp4",
          "description": "Fractions", "thumbnail": None, "video_duration": "12:40"}
SUBJECT = {"subject_id": 4, "subject_name": "Maths", "icon": "https://school.example/i.png"}
CLASS = {"class_id": 3, "class_name": "Grade 5", "icon": ""}
MESSAGE = {"id": 9, "title": "تنبيه", "body": "Closed early", "image": None, "is_read": 1.0,
           "created_at": "2024-03-01 08:00:00"}


def text(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def deep(levels, inner=b"1"):
    return b"[" * levels + inner + b"]" * levels


def wide(keys):
    return b"{" + b",".join(b'"k%d":%d' % (i, i) for i in range(keys)) + b"}"


def write(target, name, data):
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def answer(name, endpoint, body, content_type=UTF8_JSON):
    write("answers", name, bytes([(content_type << 4) | ENDPOINTS.index(endpoint)]) + body)


def answers():
    answer("login-accepted", "login", text({"status": "success", "student_id": 7, "message": "Welcome"}))
    answer("login-refused", "login", text({"status": "error", "message": "Wrong password"}))
    answer("login-refused-list-message", "login", text({"status": "error", "message": [1, {"a": None}]}))
    answer("login-deep-message", "login", b'{"status":"error","message":' + deep(200) + b"}")
    answer("login-huge-number", "login", b'{"status":"success","student_id":1e400}')
    answer("login-wide", "login", wide(300)[:-1] + b',"status":"success","student_id":7}')
    answer("login-no-header", "login", text({"status": "success", "student_id": 7}), NO_HEADER)
    answer("student", "getStudentInfo", text(STUDENT))
    answer("student-error", "getStudentInfo", text({"error": {"code": 4}}))
    answer("student-latin1", "getStudentInfo", text(STUDENT), LATIN1)
    answer("student-deep-error", "getStudentInfo", b'{"error":' + deep(100, b'{"a":1}') + b"}")
    answer("logout-ok", "logout", text({"status": "success"}))
    answer("logout-refused", "logout", text({"status": "failure", "message": "Unknown id"}))
    answer("lessons", "lessons", text([LESSON, dict(LESSON, lesson_id=2, thumbnail="t.jpg", video_duration=None)]))
    answer("lessons-bad-duration", "lessons", text([dict(LESSON, video_duration=120)]))
    answer("subjects-for-class", "subjectsForClass", text([SUBJECT]))
    answer("subjects-for-class-object", "subjectsForClass", text({"subjects": []}))
    answer("classes", "classes", text([CLASS, dict(CLASS, class_id=-4)]))
    answer("classes-ascii-bad", "classes", text([CLASS])[:-2] + b"\xff}]", ASCII)
    answer("messages", "messages", text({"messages": [MESSAGE, dict(MESSAGE, id=10, image="m.png", is_read="1")]}))
    answer("messages-wide", "messages", wide(300)[:-1] + b',"messages":[]}')
    answer("count", "count", text({"count": 3}))
    answer("count-real", "count", text({"count": 3.0}))
    answer("count-overflow", "count", b'{"count":18446744073709551616}')
    answer("subjects", "subjects", text([SUBJECT, SUBJECT]))
    answer("class-info", "classInfo", text(CLASS))
    answer("class-info-invalid-utf8", "classInfo", b'{"class_id":3,"class_name":"\xc3\x28","icon":""}')
    answer("class-info-duplicate-keys", "classInfo", b'{"class_id":3,"class_id":"x","class_name":"a","icon":""}')


def stores():
    prefs = {"brenvale.isDarkMode": False, "brenvale.lang": "ar", "other.setting": [1, 2.5],
             "brenvale.student_data": text({k: v for k, v in STUDENT.items() if k != "password"}).decode()}
    write("stores", "prefs", b"\x00" + json.dumps(prefs, indent=2).encode())
    write("stores", "prefs-deep", b"\x00" + b'{"brenvale.x":' + deep(300) + b"}")
    write("stores", "prefs-wide", b"\x00" + wide(300))
    write("stores", "prefs-huge-number", b"\x00" + b'{"brenvale.n":-1e400}')
    write("stores", "prefs-cut-off", b"\x00" + b'{"brenvale.lang": "a')
    write("stores", "file-store", b"\x01" + json.dumps({"isDarkMode": True, "list": [{"a": None}]}).encode())
    write("stores", "file-store-duplicates", b"\x01" + b'{"isDarkMode":true,"isDarkMode":"no"}')
    write("stores", "file-store-not-object", b"\x01" + b"[true]")


def channel():
    write("channel", "call", b"\x00" + text({"method": "Messaging#getToken", "args": {"a": [1, None, "x"]}}))
    write("channel", "call-no-args", b"\x00" + text({"method": "initializeCore"}))
    write("channel", "call-deep-args", b"\x00" + b'{"method":"m","args":' + deep(500) + b"}")
    write("channel", "call-huge-number", b"\x00" + b'{"method":"m","args":1e400}')
    write("channel", "reply-result", b"\x01" + text({"result": {"token": "t", "n": 1.5}}))
    write("channel", "reply-error", b"\x01" + text({"error": {"code": "no-app", "message": "None",
                                                              "details": {"k": [1, 2]}}}))
    write("channel", "reply-error-text-details", b"\x01" + text({"error": {"code": 5, "details": "why"}}))
    write("channel", "reply-deep", b"\x01" + b'{"result":' + deep(300) + b"}")
    write("channel", "reply-wide", b"\x01" + wide(300))
    write("channel", "reply-huge-number", b"\x01" + b'{"result":[1e400]}')


def form():
    write("form", "login", b"personal_id=P+1&password=p%26ss+word&device_id=dev-1")
    write("form", "arabic", b"subject=%D8%A7%D9%84%D8%B1%D9%8A%D8%A7%D8%B6%D9%8A%D8%A7%D8%AA&class_id=-3")
    write("form", "repeated", b"student_id=7&student_id=8&&=&flag")
    write("form", "bad-utf8", b"name=%FF%FE&x=1")
    write("form", "big-integer", b"class_id=9223372036854775808&a=007&b=-0&c=%2B7")
    write("form", "wide", b"&".join(b"k%d=%d" % (i, i) for i in range(300)))


if __name__ == "__main__":
    shutil.rmtree(ROOT, ignore_errors=True)
    answers()
    stores()
    channel()
    form()
