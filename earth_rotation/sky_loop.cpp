#include "earth_rotation/sky_loop.h"

void SkyLoop::Load() {}
SkyEnd SkyLoop::Start(const SkyStart&) { return SkyEnd::NoStart; }
SkyEnd SkyLoop::Continue(int16_t) { return SkyEnd::Stopped; }
SkyEnd SkyLoop::OneStep(int16_t) { return SkyEnd::Stopped; }
SkyEnd SkyLoop::Run() { return SkyEnd::Stopped; }
bool SkyLoop::Step() { return false; }
bool SkyLoop::Pump(bool) { return true; }
bool SkyLoop::Fail() { return false; }
bool SkyParseNumber(const std::string&, double&) { return false; }
