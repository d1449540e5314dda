#include "document_database_plugin/document_database_plugin.h"

namespace {
// The application reads and writes no documents, so no channel is opened; the registrar is kept
// for the life of its engine as every plugin's is.
EnginePluginRegistrarRef g_registrar = nullptr;
}  // namespace

extern "C" void DocumentDatabasePluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar) {
  g_registrar = registrar;
}
