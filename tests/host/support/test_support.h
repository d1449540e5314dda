#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine_orders.h"

// Sets an environment variable for the lifetime of the object, then removes it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value);
  ~ScopedEnvironment();

  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
};

// A fresh test engine log for each test, and none of the engine's orders left from another.
class TestEngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every line the test engine wrote so far.
  std::vector<std::string> LogLines() const;
  // The lines that start with `prefix`, in order.
  std::vector<std::string> LogLinesStartingWith(const std::string& prefix) const;
  // Position of the first line that starts with `prefix`.
  std::optional<size_t> FirstLogLine(const std::string& prefix) const;

  std::string log_path_;
};

// Handles every message waiting in this thread's queue, including those that handling posts.
void PumpMessages();

