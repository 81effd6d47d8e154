#pragma once

#include <array>
#include <string>
#include <string_view>

// The interface texts the game's code reads, one property per term, each the term's
// translation in the current language (the term itself when the table lacks it). Texts with
// "{0}" are composite formats the caller fills.
class ScriptLocalization {
public:
    // Failure tips of the model.
    static std::string Msg_CheckFailed() { return Get(kMsg_CheckFailed); }
    static std::string Msg_NoEnoughtGold() { return Get(kMsg_NoEnoughtGold); }
    // Titles and descriptions of the flying rewards.
    static std::string Add() { return Get(kAdd); }
    static std::string Add_0_Level_Ball() { return Get(kAdd_0_Level_Ball); }
    static std::string Auto_Collect() { return Get(kAuto_Collect); }
    static std::string Auto_Collect_For_0_Secs() { return Get(kAuto_Collect_For_0_Secs); }
    static std::string Boost() { return Get(kBoost); }
    static std::string SPEED_UP_FOR_0_SEC() { return Get(kSPEED_UP_FOR_0_SEC); }
    static std::string Free_Cash() { return Get(kFree_Cash); }
    static std::string PROFIT() { return Get(kPROFIT); }
    static std::string PROFIT_X2_For_0_SEC() { return Get(kPROFIT_X2_For_0_SEC); }
    static std::string SpecialHeroTitle() { return Get(kSpecialHeroTitle); }
    static std::string SpecialHeroDesc() { return Get(kSpecialHeroDesc); }

    static constexpr std::string_view kMsg_CheckFailed = "Msg_CheckFailed";
    static constexpr std::string_view kMsg_NoEnoughtGold = "Msg_NoEnoughtGold";
    static constexpr std::string_view kAdd = "Add";
    static constexpr std::string_view kAdd_0_Level_Ball = "Add {0} Level Ball!";
    static constexpr std::string_view kAuto_Collect = "Auto Collect";
    static constexpr std::string_view kAuto_Collect_For_0_Secs = "Auto Collect For {0} Secs!";
    static constexpr std::string_view kBoost = "Boost";
    static constexpr std::string_view kSPEED_UP_FOR_0_SEC = "SPEED UP FOR {0} SEC!";
    static constexpr std::string_view kFree_Cash = "Free Cash";
    static constexpr std::string_view kPROFIT = "PROFIT";
    static constexpr std::string_view kPROFIT_X2_For_0_SEC = "PROFIT X2 For {0} SEC!";
    static constexpr std::string_view kSpecialHeroTitle = "SpecialHeroTitle";
    static constexpr std::string_view kSpecialHeroDesc = "SpecialHeroDesc";

    // Every term above, for checking a term table.
    static constexpr std::array kTerms{kMsg_CheckFailed, kMsg_NoEnoughtGold, kAdd, kAdd_0_Level_Ball,
                                       kAuto_Collect, kAuto_Collect_For_0_Secs, kBoost, kSPEED_UP_FOR_0_SEC,
                                       kFree_Cash, kPROFIT, kPROFIT_X2_For_0_SEC, kSpecialHeroTitle,
                                       kSpecialHeroDesc};

    // Where the launcher loads the term table from, below the project's resource folder.
    static constexpr std::string_view kTermsPath = "Localization/Terms";

private:
    static std::string Get(std::string_view term);
};
