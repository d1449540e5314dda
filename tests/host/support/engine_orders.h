/*
 * Defines each name once as an inline constexpr array, so the test code and the engine DLL share
 * one definition without a separate source file. The fixture clears every name except kEngineLog
 * before each test, and then sets kEngineLog.
 */
#pragma once

// The environment variables the test engine takes its orders from, and what it tells a debugger.
// test_engine/test_engine.cpp describes each.
inline constexpr const char kEngineLog[] = "BRENVALE_TEST_ENGINE_LOG";
inline constexpr const char kEngineFail[] = "BRENVALE_TEST_ENGINE_FAIL";
inline constexpr const char kEngineDpi[] = "BRENVALE_TEST_ENGINE_DPI";
inline constexpr const char kEngineHandle[] = "BRENVALE_TEST_ENGINE_HANDLE";
inline constexpr const char kEngineFrameOnCreate[] = "BRENVALE_TEST_ENGINE_FRAME_ON_CREATE";
inline constexpr const char kEngineCloseWhenShown[] = "BRENVALE_TEST_ENGINE_CLOSE_WHEN_SHOWN";
inline constexpr const char kEngineShownEvent[] = "BRENVALE_TEST_ENGINE_SHOWN_EVENT";
inline constexpr const char kEngineConsoleText[] = "BRENVALE_TEST_ENGINE_CONSOLE_TEXT";
inline constexpr const char kEngineComFirst[] = "BRENVALE_TEST_ENGINE_COM_FIRST";
inline constexpr const char kEngineFailReopen[] = "BRENVALE_TEST_ENGINE_FAIL_REOPEN";

// Passed to OutputDebugStringA only after every console line has been written and both C streams
// flushed, so its arrival means all the lines are out.
inline constexpr const char kEngineConsoleWrittenMarker[] = "brenvale test engine: console written";
