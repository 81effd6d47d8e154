#pragma once

#include <string>
#include <string_view>

namespace Gyrell {

// Stand-ins the scene takes when a table names a template that cannot be made.
inline constexpr const char* kFallbackFactoryPath = "Gyrell/Factory/FallbackFactory";
inline constexpr const char* kFallbackLayoutPath = "Gyrell/Layout/FallbackLayout";
inline constexpr const char* kFallbackHeroPath = "Gyrell/Hero/FallbackHero";

// Registers the object templates of the scene under their resource paths: a factory per row of
// the factory table, a track per row of the layout table, the three looks of every row of the
// ball table, the special ball, its star burst, the earn text and the stand-ins above. Built
// from the authored content; call once the tables are loaded.
void RegisterSceneTemplates();

} // namespace Gyrell
