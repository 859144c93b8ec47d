#include "Crashes/TsSentryLogger.h"

#include <memory>
#include <string>
#include <utility>

#include "Base/Lifetime.h"
#include "Base/Ref.h"
#include "Base/TsString.h"
#import "Extensions/NSApplication+TsBundle.h"
#include "Platform/MainQueue.h"
#include "Platform/StandardDirectories.h"
#include "Utilities/TsNotificationObserver.h"

namespace platform = tessaro::platform;

NSString* const TsSentryBreadcrumbNotification = @"TsSentryBreadcrumbNotification";
NSString* const TsSentryEventNotification = @"TsSentryEventNotification";

namespace {

// The host's sender uses this address; the module sends nothing.
constexpr char kProject[] =
    "https://4f1c0e6a92d74b58a3e9d5b7c8012f36:9a7be2d410c84f6fb35d01e8c67f2a94@crashes.tessaro.org/4";

std::unique_ptr<platform::CrashReporter>& SharedClient() {
  static Forever<std::unique_ptr<platform::CrashReporter>> client;
  return *client;
}

NSString* Level(TsLogFlag flag) {
  switch (flag) {
    case TsLogFlag::Error:
      return @"error";
    case TsLogFlag::Warning:
      return @"warning";
    case TsLogFlag::Info:
      return @"info";
    default:
      return @"debug";
  }
}

std::string_view FileName(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string BreadcrumbText(const TsLogMessage& message) {
  std::string text(FileName(message.file));
  text.append(":").append(std::to_string(message.line)).append(" [").append(message.thread).append("] ");
  return text.append(message.text);
}

NSNumber* Number(std::int64_t number) { return [NSNumber numberWithLongLong:number]; }

// JSON numbers are doubles, which can't hold every address.
NSString* Address(std::uint64_t address) {
  return [NSString stringWithFormat:@"0x%llx", static_cast<unsigned long long>(address)];
}

NSArray* Frames(const platform::CrashEvent& event) {
  NSMutableArray* frames = [NSMutableArray arrayWithCapacity:event.frames.size()];
  // The service expects the outermost frame first.
  for (auto frame = event.frames.rbegin(); frame != event.frames.rend(); ++frame) {
    [frames addObject:@{@"instruction_addr" : Address(*frame)}];
  }
  return frames;
}

NSArray* Images(const platform::CrashEvent& event) {
  NSMutableArray* images = [NSMutableArray arrayWithCapacity:event.modules.size()];
  for (const auto& module : event.modules) {
    [images addObject:@{
      @"type" : @"elf",
      @"code_file" : TsNSString(module.path),
      @"image_addr" : Address(module.start),
      @"image_size" : Number(static_cast<std::int64_t>(module.end - module.start)),
    }];
  }
  return images;
}

NSDictionary* Mechanism(const platform::CrashEvent& event) {
  NSDictionary* signal =
      @{@"name" : TsNSString(event.signalName), @"number" : Number(event.signal), @"code" : Number(event.code)};
  return @{
    @"type" : @"signalhandler",
    @"handled" : @(false),
    @"meta" : @{@"signal" : signal},
    @"data" : @{@"address" : Address(event.faultAddress), @"process" : Number(event.process)},
  };
}

NSDictionary* Exception(const platform::CrashEvent& event) {
  return @{
    @"type" : TsNSString(event.signalName),
    @"value" : [NSString stringWithFormat:@"%s at %@", event.signalName.c_str(), Address(event.faultAddress)],
    @"thread_id" : Number(event.thread),
    @"mechanism" : Mechanism(event),
    @"stacktrace" : @{@"frames" : Frames(event)},
  };
}

NSDictionary* Thread(const platform::CrashEvent& event) {
  return @{
    @"id" : Number(event.thread),
    @"name" : TsNSString(event.threadName),
    @"crashed" : @(true),
    @"current" : @(true),
  };
}

double Seconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration<double>(time.time_since_epoch()).count();
}

platform::CrashReporter::Hooks Hooks() {
  return {
      .beforeSerialising = [](platform::CrashEvent& event) { event.release = TsStdString(TsGetRelease()); },
      .shouldSend =
          [](const platform::CrashEvent& event) {
            TsSentryLogger::PostEventAsNotification(event);
            return false;
          },
  };
}

}  // namespace

void TsSentryLogger::Log(const TsLogMessage& message) noexcept {
  platform::MainQueue::Shared().Post([level = Level(message.flag), text = BreadcrumbText(message)] {
    TsPost(TsSentryBreadcrumbNotification, nil, @{@"level" : level, @"message" : TsNSString(text)});
  });
}

void TsSentryLogger::PostEventAsNotification(const platform::CrashEvent& event) {
  platform::MainQueue::Shared().Post([serialised = Retain(TsSerialisedEvent(event))] {
    TsPost(TsSentryEventNotification, nil, @{@"event" : serialised.get()});
  });
}

NSDictionary* TsSerialisedEvent(const platform::CrashEvent& event) {
  return @{
    @"event_id" : TsNSString(event.identifier),
    @"timestamp" : [NSNumber numberWithDouble:Seconds(event.time)],
    @"platform" : @"native",
    @"level" : @"fatal",
    @"release" : TsNSString(event.release),
    @"exception" : @{@"values" : @[ Exception(event) ]},
    @"threads" : @{@"values" : @[ Thread(event) ]},
    @"debug_meta" : @{@"images" : Images(event)},
  };
}

void TsSetUpCrashReporter(platform::CrashReporter::FaultClaim claim) {
  static bool isSetUp = false;
  if (std::exchange(isSetUp, true)) return;
  auto client = platform::CrashReporter::ForProject(kProject, Hooks());
  if (!client) TsLogError(@"error starting Sentry Client: %@", TsNSString(client.error().message));
  TsLogFacility::Shared().AddLogger(std::make_shared<TsSentryLogger>());
  const auto started = client.and_then([claim](const auto& made) {
    return made->Start(platform::CrashDirectory(TsStdString([[NSProcessInfo processInfo] processName])), claim);
  });
  if (!started) TsLogError(@"Unable to start crash handler! %@", TsNSString(started.error().message));
  TsLogInfo(@"Crash handler installed.");
  if (client) SharedClient() = std::move(*client);
}

void TsTestCrash() {
  if (SharedClient() == nullptr) return TsLogWarning(@"The crash reporter is not set up");
  platform::CrashReporter::Crash();
}

NSString* TsGetRelease() {
  static Forever<Ref<NSString>> release(Adopt([[NSString alloc]
      initWithFormat:@"%@ (%@)", [NSApplication ts_shortVersionString], [NSApplication ts_bundleVersion]]));
  return *release;
}
