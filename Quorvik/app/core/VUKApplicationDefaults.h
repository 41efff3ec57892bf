#pragma once

#include <QVariantMap>

class VUKUserDefaults;

// The preferences the application registers at every start and again after
// the user clears the settings: their values answer for every key the user
// has not set.
namespace VUKApplicationDefaults {

// The system font size of the regular control size, the registered "fontSize".
inline constexpr int RegularFontSize = 13;

// The ten registered keys and values. The highlight colour is red, kept as a
// colour name ("#ff0000") as the page pane and the preferences window read it.
QVariantMap registeredDefaults();

void registerDefaults(VUKUserDefaults &defaults);

// Removes every stored preference, registers the defaults again and writes
// the preferences to disk. Nothing is asked. False when they cannot be written.
bool clearUserSettings(VUKUserDefaults &defaults);

} // namespace VUKApplicationDefaults
