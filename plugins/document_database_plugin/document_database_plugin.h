// DocumentDatabasePlugin: the cloud document database; the application sends it nothing.
#pragma once

#include "engine/engine.h"

#if defined(_WIN32)
// Linked into the host program, which exports the entry.
#  define DOCUMENT_DATABASE_PLUGIN_API __declspec(dllexport)
#else
#  define DOCUMENT_DATABASE_PLUGIN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

DOCUMENT_DATABASE_PLUGIN_API void DocumentDatabasePluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
