#pragma once
// A daily sign-in board on the UI record: seven cells claimed in order, one a
// day, each handed to the common reward dialog. Nothing opens it yet.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/config/SignRows.h"
#include "game/ui/BaseLayer.h"

namespace game {

struct SignEventKey {
    // Nothing raises or hears it.
    static constexpr const char* SignKey_RefrishEvent = "SignKeyEvent";
};

class ISignGrid {
public:
    virtual ~ISignGrid() = default;
    virtual void Init(std::shared_ptr<SignConfigData> row) = 0;
    virtual void UpdateGrid() = 0;
    virtual void Sign() = 0;
};

class SignGrid : public engine::Behaviour, public ISignGrid {
public:
    std::shared_ptr<SignConfigData> data;

    void Init(std::shared_ptr<SignConfigData> row) override;
    void UpdateGrid() override;
    // Hands the cell's goods, as they stand, to the common reward dialog.
    void Sign() override;
};

class SignSeventhGrid : public engine::Behaviour, public ISignGrid {
public:
    std::shared_ptr<SignConfigData> data;

    void Init(std::shared_ptr<SignConfigData> row) override { data = std::move(row); }
    void UpdateGrid() override {}
    void Sign() override;
};

class SignDlg : public BaseLayer {
public:
    std::vector<ISignGrid*> gridList;

    void InitProperty() override;
    void OnShow(const std::any& obj) override;
    float ShowAni() override;
    float HideAni() override;
    void OnSignBtClick();
    void OnCloseBtClick();
};

}  // namespace game
