#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

// What keyed labels and images share: the key (their own, else their object's UniqueID) and
// following the table language while enabled.
class LocalizationKeyed : public engine::Component {
  public:
    std::string key;

  protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    virtual void Find() = 0;
    virtual void Apply() = 0;

  private:
    bool m_hasKey = false;
};

// A UI text filled from the keyed text table in the table language.
class LocalizationText : public LocalizationKeyed {
    SUNNY_COMPONENT(LocalizationText)
  public:
    engine::Weak<engine::UiText> textComponent;

  protected:
    void Find() override;
    void Apply() override;
};

// A UI image whose sprite comes from the keyed image table in the table language.
class LocalizationImage : public LocalizationKeyed {
    SUNNY_COMPONENT(LocalizationImage)
  public:
    engine::Weak<engine::UiImage> image;

  protected:
    void Find() override;
    void Apply() override;
};
