/*
 * Turns a finished dependency into a scene object by way of the instance provider. Init stores the
 * inputs and clears the remembered scene, Execute either asks the provider for the instance or
 * completes as failed with the dependency's error as text, and Destroy hands the instance back to
 * the same provider.
 */
#include "assets/operations/InstanceOperation.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"

namespace assets {

namespace {
// An exception's text form: its type and message; empty when there is none.
std::string ExceptionText(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        // An exception_ptr can only be examined by rethrowing it, so the catch clauses choose the
        // text.
        std::rethrow_exception(e);
    } catch (const engine::Exception& ex) {
        return ex.TypeName() + ": " + ex.Message();
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

void InstanceOperation::Init(ZeltManager* rm, std::shared_ptr<IZeltInstanceProvider> instanceProvider,
                             ZeltInstantiationParameters instantiationParams,
                             AsyncOperationHandle<engine::Ref<engine::GameObject>> dependency) {
    m_RM = rm;
    m_instanceProvider = std::move(instanceProvider);
    m_instantiationParams = instantiationParams;
    m_dependency = std::move(dependency);
    m_scene = nullptr;
    m_sceneHandle = 0;
}

engine::Scene* InstanceOperation::InstanceScene() const {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!m_scene || !rt) return nullptr;
    // Only the pointer value of m_scene is compared, so a scene that is gone is not dereferenced.
    // The handle check is there to reject another scene created later at the same address.
    for (engine::Scene* s : rt->scenes().AllScenes())
        if (s == m_scene && s->handle() == m_sceneHandle) return s;
    return nullptr;
}

void InstanceOperation::Execute() {
    if (m_dependency.Status() != ZeltAsyncOperationStatus::Succeeded) {
        Complete(engine::Ref<engine::GameObject>(), false,
                 fmt::format("Dependency operation failed with {0}.", ExceptionText(m_dependency.OperationException())));
        return;
    }
    m_instance = m_instanceProvider->ProvideInstance(*m_RM, m_dependency, m_instantiationParams);
    // Without an object the scene fields keep the null and 0 set by Init, and InstanceScene
    // returns null.
    if (engine::GameObject* go = m_instance.get()) {
        m_scene = go->scene();
        m_sceneHandle = m_scene ? m_scene->handle() : 0;
    }
    Complete(m_instance, true, std::exception_ptr());
}

void InstanceOperation::InvokeWaitForCompletion() {
    // Starting the work is enough here, since both paths through Execute call Complete before
    // returning.
    if (!m_instance && !HasExecuted()) InvokeExecute();
}

void InstanceOperation::Destroy() { m_instanceProvider->ReleaseInstance(*m_RM, m_instance.get()); }

float InstanceOperation::Progress() const { return m_dependency.PercentComplete(); }

}  // namespace assets
