#pragma once

#include <array>
#include <string>
#include <string_view>

// The interface texts, one property per term, each the term's translation in the current
// language (the term itself when the table lacks it). Texts with "{0}" are composite formats
// the caller fills. The model reads the failure tips and the flying rewards' titles; windows
// bind the rest to their texts.
//
// One row per term: X(property name, term).
#define GYRELL_INTERFACE_TERMS(X) \
    X(Add, "Add") \
    X(Add_0_Level_Ball, "Add {0} Level Ball!") \
    X(App_Name, "App_Name") \
    X(Auto_Collect, "Auto Collect") \
    X(Auto_Collect_For_0_Secs, "Auto Collect For {0} Secs!") \
    X(BALL, "BALL") \
    X(Ball, "Ball") \
    X(Boost, "Boost") \
    X(Cash, "Cash") \
    X(Claim, "Claim") \
    X(Collect_Coins, "Collect Coins") \
    X(Do_you_like_this_game, "Do you like this game?") \
    X(Do_you_want_1_more, "Do you want 1 more?") \
    X(ENTER_NEXT_WORLD, "ENTER NEXT WORLD!") \
    X(FREE, "FREE") \
    X(Free_Cash, "Free Cash") \
    X(GET, "GET") \
    X(INCOME, "INCOME") \
    X(Income, "Income") \
    X(Language, "Language") \
    X(Languages, "Languages") \
    X(Legend, "Legend") \
    X(MERGE, "MERGE") \
    X(Msg_CheckFailed, "Msg_CheckFailed") \
    X(Msg_ClickToSpeedUp, "Msg_ClickToSpeedUp") \
    X(Msg_NoEnoughtDiamond, "Msg_NoEnoughtDiamond") \
    X(Msg_NoEnoughtGold, "Msg_NoEnoughtGold") \
    X(My_Balls, "My Balls") \
    X(No, "No") \
    X(No_Thanks, "No Thanks!") \
    X(Normal, "Normal") \
    X(O_K, "O K") \
    X(OfflineTitle, "OfflineTitle") \
    X(PROFIT, "PROFIT") \
    X(PROFIT_X2_For_0_SEC, "PROFIT X2 For {0} SEC!") \
    X(PickAgain, "PickAgain") \
    X(Rare, "Rare") \
    X(SIZE, "SIZE") \
    X(SPEED_UP_FOR_0_SEC, "SPEED UP FOR {0} SEC!") \
    X(Settings, "Settings") \
    X(SpecialHeroDesc, "SpecialHeroDesc") \
    X(SpecialHeroTitle, "SpecialHeroTitle") \
    X(Speed, "Speed") \
    X(UNLOCK, "UNLOCK!") \
    X(Yes, "Yes")

class ScriptLocalization {
public:
#define GYRELL_TERM_PROPERTY(name, term) \
    static std::string name() { return Get(k##name); } \
    static constexpr std::string_view k##name = term;
    GYRELL_INTERFACE_TERMS(GYRELL_TERM_PROPERTY)
#undef GYRELL_TERM_PROPERTY

    // Every term above, for checking a term table.
#define GYRELL_TERM_NAME(name, term) k##name,
    static constexpr std::array kTerms{GYRELL_INTERFACE_TERMS(GYRELL_TERM_NAME)};
#undef GYRELL_TERM_NAME

    // Where the launcher loads the term table from, below the project's resource folder.
    static constexpr std::string_view kTermsPath = "Localization/Terms";

private:
    static std::string Get(std::string_view term);
};
