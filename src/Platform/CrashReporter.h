#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Result.h"

namespace tessaro::platform {

// A file whose code was in the crashed process, and where.
struct CrashModule {
  std::string path;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// A crash. Fields are empty where the crashed process was too broken to record them.
struct CrashEvent {
  std::string identifier;  // 32 hexadecimal digits
  std::chrono::system_clock::time_point time;
  std::string release;  // set by a hook
  std::string signalName;
  int signal = 0;
  int code = 0;                    // the system's reason for the signal
  std::uint64_t faultAddress = 0;  // for signals that have one
  int process = 0;
  int thread = 0;
  std::string threadName;
  std::vector<std::uint64_t> frames;  // code addresses, the innermost first
  std::vector<CrashModule> modules;   // by address
};

// A client of a service that collects crashes. A crash is recorded when it happens, and becomes an event when the
// application is started the next time.
class CrashReporter {
 public:
  struct Hooks {
    std::function<void(CrashEvent& event)> beforeSerialising;
    // Whether the client sends the event itself. The body for Linux can't, and ignores the result.
    std::function<bool(const CrashEvent& event)> shouldSend;
  };

  // Called first in the signal handler, with its arguments: whether the signal is expected and has been handled. Must
  // be async-signal-safe.
  using FaultClaim = bool (*)(int signal, void* information, void* context);

  // `address` is the service's for this project: https://PUBLIC:SECRET@HOST/PROJECT, with keys of 32 hexadecimal
  // digits. Fails when it is malformed.
  [[nodiscard]] static Result<std::unique_ptr<CrashReporter>> ForProject(std::string_view address, Hooks hooks);

  // Records crashes of this process from now on; handlers that were installed before run after the record is written.
  // Stack overflows are recorded on the calling thread only. Fails when crashes can't be recorded. In any case the
  // events of earlier processes are passed to the hooks, each once, on a later turn of the main queue. Main thread,
  // once in a process; the client must live until the process ends.
  [[nodiscard]] Result<void> Start(const std::filesystem::path& directory, FaultClaim claim);

  // Crashes the process, to test the reporting.
  [[noreturn]] static void Crash();

 private:
  explicit CrashReporter(Hooks hooks);

  Hooks hooks_;
};

}  // namespace tessaro::platform
