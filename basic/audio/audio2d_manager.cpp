/*
 * Plays sound through a fixed set of audio sources, all added to the game manager's owner object:
 * one looping source for background music, one for one-shot sounds and a numbered list for the
 * rest. InitData creates them and the clip cache, and ClearData destroys them. Between the two,
 * the play methods fetch their clip by path through GetClip. Outside that span, background and
 * one-shot calls do nothing, while the numbered ones throw.
 */
#include "basic/audio/audio2d_manager.h"

#include "basic/core/framework_exception.h"
#include "basic/core/game_manager.h"
#include "basic/resources/resource_system.h"
#include "engine/log/log.h"
#include "engine/reflect/add_component.h"
#include "engine/scene/world.h"

namespace QORVA::Basic {

void Audio2DManager::Describe(engine::ClassBuilder<Audio2DManager>& c) {
    c.Base<ManagerBase>();
    c.DefaultFactory<ManagerBase>();
}

engine::AudioSource& Audio2DManager::AddSource(bool loop, float volume) {
    auto& source = engine::AddComponent<engine::AudioSource>(GameManager::Instance().Owner());
    source.playOnAwake = false;
    source.spatialBlend = 0.0f;
    source.loop = loop;
    source.SetVolume(volume);
    return source;
}

// Run ClearData before calling this again, since the assignments replace the references without
// destroying the sources behind them. A count of 3 gives the numbered sources indices 0 to 2.
void Audio2DManager::InitData() {
    m_normalSourceList = std::make_unique<std::vector<engine::Ref<engine::AudioSource>>>();
    m_normalSourceList->reserve(size_t(m_normalSourcesCount));
    for (int i = 0; i < m_normalSourcesCount; ++i) m_normalSourceList->emplace_back(&AddSource(false, 1.0f));
    // The 0.2 holds only until the first PlayBackground that finds its clip, which sets its own
    // volume.
    m_backgroundSource = &AddSource(true, 0.2f);
    m_shotSource = &AddSource(false, 1.0f);
    m_clipNameDic = std::make_unique<std::map<std::string, std::shared_ptr<engine::AudioClip>>>();
}

// A failed load is logged but not cached, so the next request for that path tries again. Without a
// cache, the clip is still loaded, just not kept.
std::shared_ptr<engine::AudioClip> Audio2DManager::GetClip(const std::string& clipPath) {
    if (m_clipNameDic) {
        auto it = m_clipNameDic->find(clipPath);
        if (it != m_clipNameDic->end()) return it->second;
    }
    std::shared_ptr<engine::AudioClip> clip = ResourceSystem::LoadAsset<engine::AudioClip>(clipPath);
    if (!clip) {
        engine::Log::Error("音频资源获取为null , clipPath = " + clipPath);
        return nullptr;
    }
    if (m_clipNameDic) (*m_clipNameDic)[clipPath] = clip;
    return clip;
}

void Audio2DManager::PlayBackground(const std::string& clipPath, float volume) {
    if (clipPath.empty() || !m_backgroundSource) return;
    // Fetched before the source is stopped, so a missing clip leaves the current music as it was.
    auto clip = GetClip(clipPath);
    if (!clip) return;
    engine::AudioSource& source = *m_backgroundSource;
    source.Stop();
    source.clip = std::move(clip);
    source.SetVolume(volume);
    source.Play();
}

// Keeps no flag: a PlayBackground after a pause still starts its clip.
void Audio2DManager::EnablePlayBackground(bool isOn) {
    if (!m_backgroundSource) return;
    if (isOn) m_backgroundSource->UnPause();
    else m_backgroundSource->Pause();
}

void Audio2DManager::PlayShot(const std::string& clipPath) {
    if (clipPath.empty() || !m_canPlayShot || !m_shotSource) return;
    if (auto clip = GetClip(clipPath)) m_shotSource->PlayOneShot(std::move(clip), 1.0f);
}

// Null means an index out of range or a source that no longer exists. The negative test must come
// before the cast to size_t.
engine::AudioSource* Audio2DManager::NormalSource(int index) const {
    if (!m_normalSourceList || index < 0 || size_t(index) >= m_normalSourceList->size()) return nullptr;
    return (*m_normalSourceList)[size_t(index)].Get();
}

// A bad index or empty path throws even while m_canPlayNormal is off; a switched-off channel, a
// vanished source or a missing clip just returns.
void Audio2DManager::PlayNormal(const std::string& clipPath, int index) {
    size_t count = m_normalSourceList ? m_normalSourceList->size() : 0;
    if (index < 0 || size_t(index) >= count || clipPath.empty()) throw FrameworkException("PlayAudioNormal() error!");
    engine::AudioSource* source = NormalSource(index);
    if (!m_canPlayNormal || !source) return;
    auto clip = GetClip(clipPath);
    if (!clip) return;
    source->Stop();
    source->clip = std::move(clip);
    source->Play();
}

void Audio2DManager::StopNormal(int number) {
    size_t count = m_normalSourceList ? m_normalSourceList->size() : 0;
    if (number < 0 || size_t(number) >= count) throw FrameworkException("PlayAudioNormal() error!");
    if (engine::AudioSource* source = NormalSource(number)) source->Stop();
}

// Takes the reference itself in order to clear it, and accepts an empty one, so ClearData can run
// twice.
void Audio2DManager::StopAndDestroy(engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) {
        s->Stop();
        engine::World::Current().Destroy(*s);
    }
    source.Reset();
}

void Audio2DManager::ClearData() {
    m_clipNameDic.reset();
    if (m_normalSourceList) {
        // Counts down with an unsigned index: the test reads i before lowering it, so 3 sources
        // are visited as 2, 1, 0 and an empty list not at all.
        for (size_t i = m_normalSourceList->size(); i-- > 0;) StopAndDestroy((*m_normalSourceList)[i]);
        m_normalSourceList.reset();
    }
    StopAndDestroy(m_backgroundSource);
    StopAndDestroy(m_shotSource);
}

}  // namespace QORVA::Basic
