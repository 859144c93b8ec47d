#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::platform {

// A file whose code was in the crashed process, and where.
struct CrashModule {
  std::string path;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// What is known of a crash. A process that was too broken to tell more leaves the rest empty.
struct CrashEvent {
  std::string identifier;  // 32 hexadecimal digits
  std::chrono::system_clock::time_point time;
  std::string release;  // nobody's until a hook sets it
  std::string signalName;
  int signal = 0;
  int code = 0;                    // the system's reason for the signal
  std::uint64_t faultAddress = 0;  // what could not be used, for signals that tell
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
    // Whether the client shall send the event itself; the hook may have taken care of it. No body on Linux can.
    std::function<bool(const CrashEvent& event)> shouldSend;
  };

  // Asked first when the process is about to crash, whether somebody has an explanation and has put things right. It
  // runs in the signal's handler, with the arguments of that, and must use nothing that isn't safe there.
  using FaultClaim = bool (*)(int signal, void* information, void* context);

  // `address` is the service's for this project: https://PUBLIC:SECRET@HOST/PROJECT, with keys of 32 hexadecimal
  // digits. nullptr, with the reason, when it is none.
  [[nodiscard]] static std::unique_ptr<CrashReporter> ForProject(std::string_view address, Hooks hooks,
                                                                 std::string& reason);

  // Records crashes of this process from now on, for good; handlers that others have installed have their turn after
  // the record is written. A stack that has overflowed is survived on the calling thread only. False, with the reason,
  // when nothing can be recorded. The events of earlier processes are given to the hooks, each once, on a later turn of
  // the main queue, in any case. Main thread, once in a process; the client must live as long as that.
  [[nodiscard]] bool Start(const std::filesystem::path& directory, FaultClaim claim, std::string& reason);

  // Crashes, to see what becomes of it.
  [[noreturn]] static void Crash();

 private:
  explicit CrashReporter(Hooks hooks);

  Hooks hooks_;
};

}  // namespace tessaro::platform
