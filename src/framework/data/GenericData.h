#pragma once

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace Tansy {

class DataOperator;

// An untyped subscriber; its identity is the pointer, so the same callback can be found again
// to unsubscribe it.
using UntypedCallback = std::shared_ptr<const std::function<void(const std::any&)>>;

inline UntypedCallback MakeUntypedCallback(std::function<void(const std::any&)> fn) {
    return std::make_shared<const std::function<void(const std::any&)>>(std::move(fn));
}

// A settings asset holding one value with a default, and subscribers of its changes.
class GenericData {
public:
    virtual ~GenericData() = default;

    // False when the same callback is already subscribed (it is not added again).
    virtual bool SubscribeImmediate(const UntypedCallback& action, bool invokeActionOnSubscribe) = 0;
    virtual bool Subscribe(const UntypedCallback& action, bool invokeActionOnSubscribe) = 0;
    virtual void Unsubscribe(const UntypedCallback& action) = 0;
    virtual std::any GetValue() const = 0;
    // Applies only when the object holds exactly the value type; anything else is ignored.
    virtual void SetValue(const std::any& obj) = 0;
    virtual void SetValueSilent(const std::any& obj, const UntypedCallback& silentSubscriber) = 0;
    virtual void SetCurrentValueAsDefault() = 0;
    virtual void SetDefaultValueAsValue() = 0;
    virtual std::type_index GetValueType() const = 0;
    virtual void TriggerUpdate() = 0;

    void AddOperator(DataOperator& dataOperator);

protected:
    std::vector<DataOperator*> operators;  // borrowed
};

// Reacts to a data asset's value and may set it through valueOperation.
class DataOperator {
public:
    virtual ~DataOperator() = default;
    virtual void Init(std::type_index type) = 0;
    virtual void OnValueUpdate(const std::any& value, std::type_index type) = 0;

    std::function<void(const std::any&)> valueOperation;
};

inline void GenericData::AddOperator(DataOperator& dataOperator) {
    std::type_index type = GetValueType();
    DataOperator* op = &dataOperator;
    SubscribeImmediate(MakeUntypedCallback([op, type](const std::any& value) { op->OnValueUpdate(value, type); }),
                       true);
    dataOperator.valueOperation = [this](const std::any& value) { SetValue(value); };
    dataOperator.Init(type);
    operators.push_back(op);
}

} // namespace Tansy
