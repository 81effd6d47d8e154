#pragma once

#include "ui/ArtViews.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

// One place of a window where a ball model is shown in 3D over the interface: the model comes
// from the object pool, sits under the place's turning container on the interface layer and
// goes back to the pool on ClearData. The model turns only while it is the final choice.
// Not copyable: the place's button calls back into this object.
class ModelShowView {
public:
    explicit ModelShowView(const SXArt::ModelShowArtView& modelShowArtView);
    ModelShowView(const ModelShowView&) = delete;
    ModelShowView& operator=(const ModelShowView&) = delete;

    // Shows the model at `templatePath` (a pool resource path) as place `index`, neither
    // selected nor final; a model shown before goes back to the pool first.
    void SetData(const std::string& templatePath, int index);
    // Stops the turning and returns the shown model, if any, to the pool.
    void ClearData();

    bool mIsSelected() const { return _mSelected; }
    void SetSelected(bool selected);
    bool mIsFinalSelected() const { return _mFinalSelected; }
    // The final choice turns; any other is rewound to its start angle and held.
    void SetFinalSelected(bool finalSelected);

    const SXArt::ModelShowArtView& mModelShowArtView() const { return mArt; }
    // Null when cleared, or when the pool could not make the template.
    engine::GameObject* mModel() const { return mShown; }
    // The template asked for by SetData, empty once cleared.
    const std::string& ShownModelPath() const { return mShownPath; }
    int mIndex = 0;
    // Fired with mIndex when the place's button is clicked.
    std::function<void(int)> mOnSelected;

private:
    SXArt::ModelShowArtView mArt;
    engine::GameObject* mShown = nullptr;
    std::string mShownPath;
    bool _mSelected = false;
    bool _mFinalSelected = false;
};
