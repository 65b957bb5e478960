#include "taxi/arrow.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"
#include "taxi/FlyHousrCheckPoint.h"
#include "taxi/GameManager.h"

namespace quill {
QUILL_COMPONENT(arrow)

void arrow::Awake() {
    if (!instance) instance = this;
}

void arrow::Start() {
    isTargetSet = false;
    horse = Engine::Get().FindObjectOfType<PassengerDetails>(false);
    levelIndex = PlayerPrefs::GetInt(SavedProgress::LevelIndex);
    if (GameManager* gm = GameManager::instance.get()) {
        // The controller plays level 0 for an index that names no level; so does the arrow.
        if (!gm->Level.empty() && (levelIndex < 0 || levelIndex >= int(gm->Level.size()))) levelIndex = 0;
        auto entry = [this](const std::vector<ObjectRef>& list, const char* name) {
            if (levelIndex >= 0 && levelIndex < int(list.size())) return list[std::size_t(levelIndex)];
            Debug::Log(fmt::format("arrow: {} has no entry for level {}", name, levelIndex));
            return ObjectRef();
        };
        startTarget = entry(gm->startPoints, "startPoints");
        endTarget = entry(gm->endPoints, "endPoints");
    }
    target = horse ? ObjectRef(&horse->gameObject()) : startTarget;
}

GameObject* arrow::Goal() const {
    GameObject* t = target.get();
    // The start target hides when picked up (a cut-scene pick-up leaves the arrow on it), the
    // end target until the course reaches it: the course's shown checkpoint stands in for both.
    if (!t || t->activeInHierarchy() || (t != endTarget.get() && t != startTarget.get())) return t;
    // Walk the course from the pick-up, each checkpoint naming the next, to the one shown now.
    GameObject* at = startTarget.get();
    for (int step = 0; at && step < 64; ++step) {
        auto* checkpoint = at->GetComponent<FlyHousrCheckPoint>();
        if (!checkpoint) break;
        GameObject* next =
            checkpoint->nextCheckPoint ? checkpoint->nextCheckPoint.get() : checkpoint->firstCheckPt.get();
        if (!next || next == t) break;
        if (next->activeInHierarchy()) return next;
        at = next;
    }
    return t;
}

void arrow::Update() {
    // Nothing shown to ride to (the passenger dropped off): no arrow either.
    GameObject* goal = Goal();
    if (auto* shape = GetComponent<MeshRenderer>()) {
        const bool show = !goal || goal->activeInHierarchy();
        if (shape->enabled() != show) shape->SetEnabled(show);
    }
    if (GameObject* t = goal) {
        const glm::vec3 at = t->transform().position();
        if (at != transform().position()) transform().LookAt(at);
    }
}

void arrow::ChangeTarget() { target = endTarget; }

void arrow::SetFirstTarget() {
    if (isTargetSet) return;
    isTargetSet = true;
    target = startTarget;
}

}  // namespace quill
