#pragma once

#include <map>
#include <string>

#include "game/localization/supported_language.h"
#include "game/promotion/analytics_kit.h"

// What the grown-ups' popups share: the analytics kit, the language and the app id, each
// quietly absent when the boot scene lacks it.
namespace GrownUps {

void Post(const std::string& eventName, const std::map<std::string, NimbalooKit::AnalyticsValue>& data = {});
// English without a language kit.
SupportedLanguage Language();
// Empty without an app definition.
std::string AppID();
// The UIController's button, window and gate clips, on the effects channel.
enum class Clip { GenericButton, OpenWindow, CloseWindow, GateRight, GateWrong, GateSuccess };
void Play(Clip clip);

}  // namespace GrownUps
