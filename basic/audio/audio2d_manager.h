// Audio2DManager: non-positional sound on audio sources that it adds to the root object (so they
// survive scene loads): one looping background source, one source for overlapping one-shots and
// a pool of numbered "normal" sources. Clips are loaded by resource path on first use and cached
// until ClearData; a path that yields no clip logs an error each time and is not cached.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basic/core/manager_base.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/class_builder.h"

namespace QORVA::Basic {

class Audio2DManager : public ManagerBase {
public:
    // Stops the background source and plays the clip on it, looping, at `volume`.
    void PlayBackground(const std::string& clipPath, float volume);
    // Resumes (true) or pauses (false) the background source where it is.
    void EnablePlayBackground(bool isOn);
    // An overlapping one-shot at volume scale 1; nothing while shots are switched off.
    void PlayShot(const std::string& clipPath);
    void EnablePlayShot(bool isOn) { m_canPlayShot = isOn; }
    // Replaces what normal source `index` plays. Throws "PlayAudioNormal() error!" for a bad
    // index or an empty path, before looking at the switch.
    void PlayNormal(const std::string& clipPath, int index);
    void StopNormal(int number);
    void EnablePlayNormal(bool open) { m_canPlayNormal = open; }

    engine::AudioSource* BackgroundSource() const { return m_backgroundSource.Get(); }
    engine::AudioSource* ShotSource() const { return m_shotSource.Get(); }
    engine::AudioSource* NormalSource(int index) const;

    static void Describe(engine::ClassBuilder<Audio2DManager>& c);

protected:
    void InitData() override;
    void ClearData() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    Audio2DManager() = default;
    // The cached or newly loaded clip; nullptr (after the error log) when the path has none.
    std::shared_ptr<engine::AudioClip> GetClip(const std::string& clipPath);
    engine::AudioSource& AddSource(bool loop, float volume);
    static void StopAndDestroy(engine::Ref<engine::AudioSource>& source);

    int m_normalSourcesCount = 2;
    std::unique_ptr<std::vector<engine::Ref<engine::AudioSource>>> m_normalSourceList;
    engine::Ref<engine::AudioSource> m_backgroundSource;
    engine::Ref<engine::AudioSource> m_shotSource;
    std::unique_ptr<std::map<std::string, std::shared_ptr<engine::AudioClip>>> m_clipNameDic;
    bool m_canPlayShot = true;
    bool m_canPlayNormal = true;
};

}  // namespace QORVA::Basic
