#pragma once
// The front to an achievement service: it picks an implementation by platform, starts it, and when the service
// reports ready it walks the player's finished achievements. The only implementation, the Steam one, does nothing
// here and never reports ready, so achievements stay in the profile.
#include "Game/Framework/GameEvents.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct SocialiteImplBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SocialiteImplBase);
    TRANSIL_DECLARE_FIELD(Transil::Event<EventHandler>, ReadyToReport);

    void Init() { Transil::CallVirtual<&SocialiteImplBase::InitSlot>(this); }
    void InitSlot() {}
    void ReportAchievement(Transil::String* p)
    {
        Transil::CallVirtual<&SocialiteImplBase::ReportAchievementSlot>(this, p);
    }
    void ReportAchievementSlot(Transil::String*) {}
    void add_ReadyToReport(EventHandler* handler) { ReadyToReport.Add(handler); }
    void remove_ReadyToReport(EventHandler* handler) { ReadyToReport.Remove(handler); }
    // Raises the event with no sender and no arguments.
    void FireReadyToReport() { ReadyToReport.Raise(nullptr, nullptr); }
};

struct SteamSocialiteImpl : SocialiteImplBase {
    TRANSIL_CLASS(SteamSocialiteImpl);
    TRANSIL_DECLARE_FIELD(bool, calledBack, .Flags(Transil::kFieldPublic));
    void InitSlot() {}
    void Update() {}
    void ReportAchievementSlot(Transil::String*) {}
    void ResetCheevos() {}
    bool IsReady() { return false; }
};

struct Socialite : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Socialite);
    TRANSIL_DECLARE_FIELD(SocialiteImplBase*, impl, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SteamSocialiteImpl*, SteamImpl, .Flags(Transil::kFieldPublic));
    static Socialite* instance;

    static Socialite* Get();
    void Start();
    void impl_ReadyToReport(Transil::Object* sender, EventArgs* e);
    void ReportAcheivement(Transil::String*) {}
};

struct FerroAchievement : Transil::Object {
    TRANSIL_CLASS(FerroAchievement);
    TRANSIL_DECLARE_FIELD(int32_t, AchievementID, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, AcheivementName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, AchievementDescription, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, PercentProgress, .Flags(Transil::kFieldPublic));
};

struct Achievement_t : Transil::Object {
    TRANSIL_CLASS(Achievement_t);
    TRANSIL_DECLARE_FIELD(Transil::String*, m_eAchievementID, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_strName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, m_strDescription, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, m_bAchieved, .Flags(Transil::kFieldPublic));
    void Ctor(Transil::String* achievementID, Transil::String* name, Transil::String* desc)
    {
        m_eAchievementID = achievementID;
        m_strName = name;
        m_strDescription = desc;
        m_bAchieved = false;
    }
};

}  // namespace Game
