/*
 * Fetches a term's text from the engine's localization service.
 */
#include "ui/ScriptLocalization.h"

#include "engine/services/Localization.h"

std::string ScriptLocalization::Get(std::string_view term) { return engine::Localization::GetTranslation(term); }
