/*
 * Reads the wall clock as whole seconds or with their fraction.
 */
#include "framework/util/Util.h"

#include "engine/core/WallClock.h"

std::int64_t Util::CurrentSeconds() { return engine::SecondsSince0001(engine::WallClock::Now()); }

double Util::CurrentSecondsOfDouble() { return engine::WallClock::NowSeconds(); }
