/*
 * Turns registered builder functions into loaded scenes and takes those scenes down again.
 * Synchronous loads go straight to DoLoad, while async requests queue in pending_ until Tick works
 * them off from the front through the same DoLoad and DoUnload. An unloaded scene moves from
 * loaded_ to unloaded_, where it stays alive until FreeUnloaded or UnloadAllImmediate clears that
 * list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// One queued job. Loads use buildIndex, mode and ticks, which counts the Tick calls spent at the
// front; unloads use scene.
struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind;
    std::shared_ptr<AsyncOperation> op;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    Scene* scene = nullptr;  // unload target
    int ticks = 0;
};

namespace {
// Cuts the folder and the last extension: "Maps/Cave.v2.scene" gives "Cave.v2", and a file name
// without a dot stays whole.
std::string StemOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
}  // namespace

SceneManager::SceneManager() {
    // Held in its own pointer and not in loaded_, so a Single load, which empties loaded_, leaves
    // its objects alone.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
    persistent_->loaded_ = true;
    persistent_->handle_ = nextHandle_++;
    // There is always an active scene, so objects made before any load have a home.
    auto untitled = std::make_unique<Scene>("Untitled", "", -1);
    untitled->loaded_ = true;
    untitled->handle_ = nextHandle_++;
    active_ = untitled.get();
    loaded_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

int SceneManager::AddBuildScene(std::string path, SceneBuilder builder) {
    // Must come before the next line, which moves path away.
    std::string name = StemOf(path);
    build_.push_back({std::move(path), std::move(name), std::move(builder)});
    return int(build_.size()) - 1;
}

std::string SceneManager::GetScenePathByBuildIndex(int index) const {
    if (index < 0 || index >= int(build_.size())) return {};
    return build_[size_t(index)].path;
}

// Compares exactly and returns the first match in registration order, so when two paths share a
// file name, the short name finds the earlier one.
int SceneManager::FindBuildIndex(std::string_view nameOrPath) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].path == nameOrPath || build_[i].name == nameOrPath) return int(i);
    return -1;
}

Scene* SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    int index = FindBuildIndex(nameOrPath);
    if (index < 0) {
        Log::Error("Scene '" + std::string(nameOrPath) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return DoLoad(index, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return DoLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    int index = FindBuildIndex(nameOrPath);
    if (index < 0) {
        Log::Error("Scene '" + std::string(nameOrPath) +
                   "' couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(build_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        return nullptr;
    }
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Load;
    p->op = std::make_shared<AsyncOperation>();
    p->buildIndex = buildIndex;
    p->mode = mode;
    auto op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

// Drops a load that is still queued, even one waiting for activation; Tick then never finishes its
// operation. Null, unload operations and jobs already done give false.
bool SceneManager::CancelLoad(const std::shared_ptr<AsyncOperation>& op) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](auto& p) { return p->kind == Pending::Kind::Load && p->op == op; });
    if (!op || it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // Matches by address only, so a scene that is no longer loaded is refused without being read.
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [scene](auto& s) { return s.get() == scene; });
    if (!scene || it == loaded_.end()) return nullptr;
    if (loaded_.size() == 1) {
        Log::Error("Unloading the last loaded scene " + scene->path() + "(" + scene->name() +
                   "), is not supported. Please use SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.");
        return nullptr;
    }
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Unload;
    p->op = std::make_shared<AsyncOperation>();
    p->scene = scene;
    auto op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    // A path match wins over a name match; if both fail, the null passes on and the overload
    // returns null.
    Scene* s = GetSceneByPath(nameOrPath);
    if (!s) s = GetSceneByName(nameOrPath);
    return UnloadSceneAsync(s);
}

void SceneManager::Tick() {
    // Jobs run one at a time in request order, like a loading queue.
    while (!pending_.empty()) {
        Pending& p = *pending_.front();
        if (p.kind == Pending::Kind::Load) {
            // A load takes at least two Ticks: the first only reports 0.9, and a later one does
            // the whole build in one go.
            if (p.ticks++ == 0) {
                p.op->progress_ = 0.9f;
                return;
            }
            // A load held back here stays at the front, so the jobs behind it wait too.
            if (!p.op->allowSceneActivation) return;
            if (Scene* s = DoLoad(p.buildIndex, p.mode)) p.op->sceneHandle_ = s->handle();
        } else {
            // The scene may have gone since the request, for example through a Single load; the
            // operation still finishes.
            auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == p.scene; });
            if (it != loaded_.end()) DoUnload(p.scene);
        }
        // Taken off the queue before Finish, so CancelLoad no longer finds it by then.
        auto done = std::move(pending_.front());
        pending_.erase(pending_.begin());
        done->op->Finish();
        return;  // at most one finishes per frame
    }
}

// Expects a buildIndex in range; the public loaders and the queueing code check it beforehand.
Scene* SceneManager::DoLoad(int buildIndex, LoadSceneMode mode) {
    Runtime* rt = Runtime::Current();
    // Unloads from the back, before the new scene exists; the last DoUnload leaves active_ null.
    if (mode == LoadSceneMode::Single) {
        while (!loaded_.empty()) DoUnload(loaded_.back().get());
    }
    const BuildScene& b = build_[size_t(buildIndex)];
    auto scene = std::make_unique<Scene>(b.name, b.path, buildIndex);
    scene->handle_ = nextHandle_++;
    Scene* raw = scene.get();
    loaded_.push_back(std::move(scene));
    Scene* previousActive = active_;
    active_ = raw;  // objects the builder creates land in the new scene
    if (rt) rt->BeginDeferredAwake();
    try {
        if (b.builder) b.builder(*raw);
    } catch (const std::exception& e) {
        // A builder that throws leaves its scene loaded with whatever it had made, and control
        // still reaches EndDeferredAwake, which has to balance the Begin above.
        Log::Exception(e);
    }
    raw->loaded_ = true;
    if (rt) rt->EndDeferredAwake();
    // An additive load borrows active_ only while building; the earlier scene is active again
    // before sceneLoaded listeners run.
    if (mode == LoadSceneMode::Additive && previousActive) active_ = previousActive;
    sceneLoaded.Invoke(*raw, mode);
    return raw;
}

void SceneManager::DoUnload(Scene* scene) {
    Runtime* rt = Runtime::Current();
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [scene](auto& s) { return s.get() == scene; });
    if (it == loaded_.end()) return;
    // Disable and destroy hooks run first, while the scene is still in loaded_ and its objects can
    // look it up.
    if (rt)
        for (auto& root : scene->roots_) rt->Teardown(root.get());
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    if (active_ == scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    owned->loaded_ = false;
    // Listeners get a scene that lookups no longer find but whose memory is still valid.
    sceneUnloaded.Invoke(*owned);
    // Freed at the end of the frame: the unload may have been asked for by one of the
    // scene's own objects (a button that switches scenes) that is still running.
    unloaded_.push_back(std::move(owned));
}

void SceneManager::FreeUnloaded() { unloaded_.clear(); }

void SceneManager::UnloadAllImmediate() {
    // Shutdown: listeners may already be gone, so nobody is told.
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
    // Queued operations are dropped here without being finished.
    pending_.clear();
    while (!loaded_.empty()) DoUnload(loaded_.back().get());
    Runtime* rt = Runtime::Current();
    if (rt)
        for (auto& root : persistent_->roots_) rt->Teardown(root.get());
    persistent_->roots_.clear();
    // DoUnload only parked the scenes in this list, so they are freed here, after the persistent
    // roots.
    unloaded_.clear();
}

// Accepts loaded scenes only; null or the persistent scene gives false and leaves active_ as it
// was.
bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : loaded_)
        if (s.get() == scene) {
            active_ = scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= int(loaded_.size())) return nullptr;
    return loaded_[size_t(index)].get();
}

// With the same scene loaded twice additively, the older copy is returned; use the handle to tell
// them apart.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const {
    for (auto& s : loaded_)
        if (s->path() == path) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) const {
    for (auto& s : loaded_)
        if (s->buildIndex() == index) return s.get();
    return nullptr;
}

// Searches loaded_ only, so the persistent scene's handle gives null although it has one.
Scene* SceneManager::GetSceneByHandle(uint64_t handle) const {
    for (auto& s : loaded_)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    // The persistent scene comes last, and GetSceneAt has no index for it.
    out.push_back(persistent_.get());
    return out;
}

}  // namespace engine
