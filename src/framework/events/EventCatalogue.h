#pragma once

// Every bus event class, for code that hears or sends several kinds.
#include "framework/events/AppEvents.h"
#include "framework/events/BoostEvents.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/FactoryEvents.h"
#include "framework/events/QuestEvents.h"
#include "framework/events/UIEvents.h"
