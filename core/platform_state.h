#pragma once
// PlatformState: the platform's own bookkeeping beside ZomiqCore, which holds only the fields its
// design names. Here: the pictures in memory, the callers waiting for the ads list, what the sync
// in flight uploaded and the calls it dropped, the session's generation, the copy of the keys
// waiting for the sync, deciphered secrets, the toasts on screen and the pool manager. One
// instance for the process, made at the first get(); ResetPlatformState drops it with the rest.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/callbacks.h"
#include "core/pending_sync_keys.h"
#include "core/picture_shelf.h"
#include "engine/core/ref.h"

class ZomiqPoolManager;
struct SyncUpload;

class PlatformState {
public:
    static PlatformState& get()
    {
        auto& state = instance();
        if (!state)
            state = std::make_unique<PlatformState>();
        return *state;
    }
    // Drops the instance, so the next get() starts afresh.
    static void reset() { instance().reset(); }

    PictureShelf pictures; // the picture cache's pictures in memory, by address
    // The LoadAds callers still to be told, in call order; each call has its number.
    struct AdsCaller {
        std::uint64_t call = 0;
        SuccessCallback onDone;
    };
    std::vector<AdsCaller> adsCallers;
    std::uint64_t nextAdsCall = 1;

    // What the sync in flight uploaded; its answer confirms exactly that much.
    std::shared_ptr<SyncUpload> syncUpload;
    // Sync calls dropped while one was in flight: their callbacks and what they asked for go
    // with the re-sync.
    std::vector<SyncCallback> droppedSyncCallbacks;
    bool resyncFull = false;
    bool resyncGetGifts = false;
    // Raised by every log-out; an answer to a request made before it is dropped.
    int sessionGeneration = 0;
    // A server name that does not resolve is logged once, not for every request, until an
    // answer arrives again.
    bool nameLookupFailureLogged = false;
    // "ZQData", the keys of game values waiting for the sync, with its copy in memory.
    PendingSyncKeys pendingSyncKeys;
    // Stored keys of game values set while the sync in flight was already built.
    std::set<std::string> valuesChangedDuringSync;
    // Enciphered secrets as last read: what was read (stored text and key) and its plain value, so a text is
    // deciphered (a key derivation) once and not on every request. Memory only.
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> secretCache;

    // Toasts on screen; they hold the overlay canvas like its five flags, so a release cannot strand one.
    int toastsRunning = 0;
    engine::Ref<ZomiqPoolManager> poolManager; // the manager made last; its PoolData are the pools

private:
    static std::unique_ptr<PlatformState>& instance()
    {
        static std::unique_ptr<PlatformState> state;
        return state;
    }
};
