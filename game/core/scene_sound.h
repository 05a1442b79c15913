#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "game/core/singleton.h"

// Every field of the registry in declaration order: CLIP for audio clips, SOURCE for the
// two sources that hold the music loops. One list keeps the fields, their scene names and
// the driver's clip labels in step.
#define SUNNY_SCENE_SOUND_FIELDS(CLIP, SOURCE) \
    CLIP(backgroundMusic)                      \
    CLIP(backgroundAmbiance)                   \
    SOURCE(musicSource)                        \
    SOURCE(ambianceSource)                     \
    CLIP(enterStore)                           \
    CLIP(closeStoreDoor)                       \
    CLIP(openCashRegister)                     \
    CLIP(closeCashRegister)                    \
    CLIP(openMetalicBin)                       \
    CLIP(closeMetalicBin)                      \
    CLIP(openPlasticBin)                       \
    CLIP(closePlasticBin)                      \
    CLIP(onStoreOnBag)                         \
    CLIP(onOpenBag)                            \
    CLIP(onBagFull)                            \
    CLIP(OnLiquidRefill)                       \
    CLIP(OpenDoor)                             \
    CLIP(CloseDoor)                            \
    CLIP(OnTapSound)                           \
    CLIP(OnSuccess)                            \
    CLIP(OnCharacterCaptured)                  \
    CLIP(OnSmoke)                              \
    CLIP(OnDrag)                               \
    CLIP(OnDrop)                               \
    CLIP(RunningWater)                         \
    CLIP(OnFaucetTap)                          \
    CLIP(metallicClack)                        \
    CLIP(metallicDrag)                         \
    CLIP(GenericButton)                        \
    CLIP(OpenWindow)                           \
    CLIP(CloseWindow)                          \
    CLIP(ParentalGateRightButton)              \
    CLIP(ParentalGateWrongButton)              \
    CLIP(ParentalGateSuccess)                  \
    CLIP(ChangeRoom)                           \
    CLIP(MoreApps)                             \
    CLIP(FatherOpenMouth)                      \
    CLIP(MotherOpenMouth)                      \
    CLIP(SonOpenMouth)                         \
    CLIP(DaughterOpenMouth)                    \
    CLIP(CharacterDrinking)                    \
    CLIP(CharacterEating)                      \
    CLIP(FatherPickup)                         \
    CLIP(MotherPickup)                         \
    CLIP(SonPickup)                            \
    CLIP(DaughterPickup)                       \
    CLIP(BabyPickup)                           \
    CLIP(CatPickup)                            \
    CLIP(FatherChangeClothes)                  \
    CLIP(MotherChangeClothes)                  \
    CLIP(SonChangeClothes)                     \
    CLIP(DaughterChangeClothes)                \
    CLIP(BabyChangeClothes)                    \
    CLIP(cooking)                              \
    CLIP(finishedCooking)                      \
    CLIP(clock)                                \
    CLIP(barcodeReader)                        \
    CLIP(vendingMachineHit)                    \
    CLIP(vendingMachineDrop)                   \
    CLIP(gachaWhistle)                         \
    CLIP(onScale)                              \
    CLIP(onTapOnAtm)                           \
    CLIP(openCloseCurtain)                     \
    CLIP(onRideOn)                             \
    CLIP(openWoodenDoor)                       \
    CLIP(onTapBallonsAndSign)                  \
    CLIP(DusterBroom)                          \
    CLIP(prepareUfo)                           \
    CLIP(groundingUfo)                         \
    CLIP(policeCar)                            \
    CLIP(helicopterLoop)                       \
    CLIP(warpGift)                             \
    CLIP(truckBoing)                           \
    CLIP(scissors)                             \
    CLIP(hairBrush)                            \
    CLIP(Shaver)                               \
    CLIP(HairDryer)                            \
    CLIP(OnTapSoap)                            \
    CLIP(PhoneConversation)                    \
    CLIP(FountainWater)

// The game scene's named sounds: the clips the rest of the game plays through the sound
// kit, and the two sources that hold the background music and ambiance loops. The loops play
// on the kit's music channel, so the parents' music switch reaches them; they stop with the
// scene. Their volumes are reported to the game driver as "musicVolume" and "ambianceVolume".
class SceneSound : public NimbalooKit::Singleton<SceneSound> {
    SUNNY_COMPONENT(SceneSound)
  public:
#define SUNNY_SCENE_SOUND_CLIP(name) std::shared_ptr<const engine::AudioClip> name;
#define SUNNY_SCENE_SOUND_SOURCE(name) engine::Weak<engine::AudioSource> name;
    SUNNY_SCENE_SOUND_FIELDS(SUNNY_SCENE_SOUND_CLIP, SUNNY_SCENE_SOUND_SOURCE)
#undef SUNNY_SCENE_SOUND_CLIP
#undef SUNNY_SCENE_SOUND_SOURCE

    // The first field, in declaration order, that holds `clip`; null when none does.
    const char* ClipFieldName(const engine::AudioClip* clip) const;

    // Starts one of the registry's clips looping on the music channel at `volume` and keeps
    // its source in `source`; nothing without a kit.
    void StartLoop(std::shared_ptr<const engine::AudioClip> SceneSound::*clip,
                   engine::Weak<engine::AudioSource> SceneSound::*source, float volume);

  protected:
    void onCreate() override;
    void onDestroy() override;
};
