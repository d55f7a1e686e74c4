#pragma once

namespace engine {

class RectTransform;

// Layout passes over a layout root: every element computes its sizes (children first),
// then every controller places (parents first); horizontal first, then vertical.
class LayoutRebuilder {
public:
    // Queues the root of the layout `rect` belongs to; rebuilt before the next hit test
    // or drawing. Nothing happens when no layout controls `rect`.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // The layout root `rect` belongs to: the highest ancestor reached through enabled
    // layout groups; null when there is nothing to lay out.
    static RectTransform* FindLayoutRoot(RectTransform* rect);
    // Runs the passes on `root` now.
    static void Rebuild(RectTransform* root);
    static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
};

}  // namespace engine
