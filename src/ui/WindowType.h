/*
 * Two enums that describe a window, the layer it sits on and the way it opens or closes, each
 * paired with a constexpr table of value names. The EnumNamesOf overloads take an unnamed argument
 * that only selects the table by its type.
 */
#pragma once

#include "framework/util/EnumNames.h"

// The interface layer a window is placed on: one canvas each, drawn in this order.
enum class WindowType { Normal = 0, Modal = 1, Coins = 2, ModalUpCoins = 3, Tips = 4, System = 5 };
constexpr auto EnumNamesOf(WindowType) {
    return MakeEnumNames<WindowType>({{WindowType::Normal, "Normal"},
                                      {WindowType::Modal, "Modal"},
                                      {WindowType::Coins, "Coins"},
                                      {WindowType::ModalUpCoins, "ModalUpCoins"},
                                      {WindowType::Tips, "Tips"},
                                      {WindowType::System, "System"}});
}
// System = 5 plus one, as the values run from 0 without gaps. Nothing ties it to the enum, so a
// new layer must raise it by hand.
inline constexpr int kWindowTypeCount = 6;

// How a window appears and disappears.
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };
constexpr auto EnumNamesOf(OpenAnimType) {
    return MakeEnumNames<OpenAnimType>({{OpenAnimType::None, "None"},
                                        {OpenAnimType::Position, "Position"},
                                        {OpenAnimType::Scale, "Scale"},
                                        {OpenAnimType::Alpha, "Alpha"},
                                        {OpenAnimType::ScaleAndAlpha, "ScaleAndAlpha"},
                                        {OpenAnimType::Custom, "Custom"}});
}
