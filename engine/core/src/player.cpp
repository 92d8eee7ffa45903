#include "engine/core/player.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "engine/core/time.h"
#include "services_private.h"
#include "world_private.h"

namespace Engine {
namespace {

using Internal::Lifecycle;

// More steps than this in one frame would let a slow frame make the next one slower still.
constexpr int kMaxPhysicsStepsPerFrame = 8;

Player* s_current = nullptr;

SystemLanguage ChooseLanguage(const std::string& configured) {
  if (configured.empty()) {
    const char* locale = std::getenv("LANG");
    return Internal::SystemLanguageFromLocale(locale ? locale : "");
  }
  if (const auto language = Internal::SystemLanguageFromName(configured)) return *language;
  throw std::runtime_error("unknown system language \"" + configured +
                           "\": ChineseSimplified (zh-Hans), ChineseTraditional (zh-Hant), English (en), "
                           "Japanese (ja), Korean (ko) or Unknown, in any letter case");
}

void CreateDataFolder(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) throw std::runtime_error("the player needs a data folder (PlayerOptions::dataDir)");
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) throw std::runtime_error("cannot create the data folder " + dataDir.string() + ": " + error.message());
}

}  // namespace

Player::Player(PlayerOptions options) : m_options(std::move(options)) {
  if (s_current) throw std::logic_error("a Player is already running; destroy it before creating another");
  // Everything that can fail comes before the first change to global state.
  Internal::PackageInfo package = Internal::ReadPackageInfo(m_options.packageDir);
  const SystemLanguage language = ChooseLanguage(m_options.systemLanguage);
  CreateDataFolder(m_options.dataDir);

  Time::Reset();
  Time::SetFixedDeltaTime(m_options.fixedDeltaTime);
  Internal::StartApplication(m_options, std::move(package), language);
  Internal::StartScreen(m_options);
  Internal::LoadStoredSettings(m_options.dataDir / "settings.json");
  Lifecycle::StartWorld();
  s_current = this;
}

Player::~Player() {
  // Objects go first: their OnDestroy may still read the application or write settings.
  Lifecycle::EndWorld();
  Internal::EndStoredSettings();
  Internal::EndScreen();
  Internal::EndApplication();
  Time::Reset();
  s_current = nullptr;
  EndServices();
}

Player* Player::Current() { return s_current; }

void Player::Step(float realDeltaSeconds) {
  if (m_hasQuit) return;
  Time::BeginFrame(realDeltaSeconds);
  RunServices(EngineService::Input, EngineService::Navigation);
  RunHooks(FrameHook::FrameStart);
  RunPhysicsSteps();
  Lifecycle::RunFirstFrames();
  Lifecycle::RunUpdates();
  Lifecycle::RunLateUpdates();
  RunHooks(FrameHook::FrameEnd);
  Lifecycle::ReleaseDestroyed();
  Internal::SaveStoredSettingsIfChanged();
  if (m_quitRequested) FinishQuit();
}

void Player::RunPhysicsSteps() {
  const double step = Time::FixedDeltaTime();
  if (step <= 0) return;
  m_physicsTimeOwed += Time::DeltaTime();
  // Float frame times rarely add up exactly; forgiving a rounding error makes two frames of half
  // a step give one step, as anyone choosing those times would expect.
  const double tolerance = step * 1e-4;
  int steps = 0;
  while (m_physicsTimeOwed + tolerance >= step && steps < kMaxPhysicsStepsPerFrame) {
    m_physicsTimeOwed -= step;
    ++steps;
    Lifecycle::RunPhysicsStep();
    RunServices(EngineService::Physics2D, EngineService::Physics2D);
    RunHooks(FrameHook::PhysicsStep);
  }
  // Time beyond the cap is dropped rather than owed, or every later frame would run at the cap.
  if (steps == kMaxPhysicsStepsPerFrame) m_physicsTimeOwed = std::fmod(m_physicsTimeOwed, step);
}

void Player::FinishQuit() {
  if (m_hasQuit) return;
  m_quitRequested = true;
  Lifecycle::RunApplicationQuit();
  Internal::SaveStoredSettingsIfChanged();
  m_hasQuit = true;
}

int Player::RunRealTime(std::optional<int64_t> maxFrames, const std::atomic<bool>& interrupt, double targetFps) {
  using Clock = std::chrono::steady_clock;
  const auto frameLength = targetFps > 0 ? std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(1 / targetFps))
                                         : Clock::duration::zero();
  auto previousFrame = Clock::now();
  auto nextFrame = previousFrame;
  for (int64_t frames = 0; !m_hasQuit; ++frames) {
    if (interrupt.load() || (maxFrames && frames >= *maxFrames)) {
      FinishQuit();
      break;
    }
    const auto frameStart = Clock::now();
    Step(std::chrono::duration<float>(frameStart - previousFrame).count());
    previousFrame = frameStart;
    if (frameLength == Clock::duration::zero()) continue;
    nextFrame += frameLength;
    const auto now = Clock::now();
    if (nextFrame > now) {
      WaitUntil(nextFrame);
    } else {
      nextFrame = now;  // behind schedule: carry on from here instead of rushing to catch up
    }
  }
  return m_exitCode;
}

void Player::WaitUntil(std::chrono::steady_clock::time_point until) {
  if (m_idleWait) {
    m_idleWait(until);
  } else {
    std::this_thread::sleep_until(until);
  }
}

PlayerService& Player::InstallService(EngineService slot, std::unique_ptr<PlayerService> service) {
  std::unique_ptr<PlayerService>& place = m_services.at(static_cast<size_t>(slot));
  if (place) throw std::logic_error("an engine service is installed in its slot already");
  place = std::move(service);
  return *place;
}

void Player::RunServices(EngineService first, EngineService last) {
  for (size_t slot = static_cast<size_t>(first); slot <= static_cast<size_t>(last); ++slot) {
    if (m_services[slot]) m_services[slot]->Run();
  }
}

void Player::EndServices() {
  // The idle wait may lean on a service (the web requests' transfers keep moving in it).
  m_idleWait = nullptr;
  for (size_t slot = kEngineServiceCount; slot-- > 0;) m_services[slot].reset();
}

int Player::AddFrameHook(FrameHook when, std::function<void()> hook) {
  const int id = m_nextHookId++;
  m_hooks.emplace(id, std::pair{when, std::move(hook)});
  return id;
}

void Player::RemoveFrameHook(int id) { m_hooks.erase(id); }

void Player::RunHooks(FrameHook when) {
  // A hook may add or remove hooks, so the walk finds its next hook by id after each call; hooks
  // added meanwhile have higher ids than any at the start and wait for the next pass. Nothing is
  // allocated, as this runs several times every frame.
  const int firstNewId = m_nextHookId;
  for (auto hook = m_hooks.begin(); hook != m_hooks.end() && hook->first < firstNewId;) {
    const int id = hook->first;
    if (hook->second.first == when) hook->second.second();
    hook = m_hooks.upper_bound(id);
  }
}

}  // namespace Engine
