#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Tansy {

// Who a listener is: the object it was registered for and the function it calls. Two
// registrations with equal ids are one listener, so the bus and the message dispatcher ignore
// the second and remove both with one call.
//
// A function is identified by its type plus the bytes of its pointer. Function and
// member-function pointers are trivially copyable values without padding on the Itanium C++
// ABI used by GCC and Clang, so equal pointers have equal bytes.
class ListenerId {
public:
    // `method` called on `target`. The target is identified by its most-derived address, so
    // one object registered through a base pointer and through its own pointer is one target.
    template <class Target, class Method>
    static ListenerId ForMember(const Target* target, Method method) {
        static_assert(std::is_member_function_pointer_v<Method>);
        ListenerId id(MostDerivedAddress(target), typeid(Method));
        id.StoreBits(method);
        return id;
    }

    // A free function or static member function; it has no target.
    template <class Function>
    static ListenerId ForFunction(Function* function) {
        static_assert(std::is_function_v<Function>);
        ListenerId id(0, typeid(Function*));
        id.StoreBits(function);
        return id;
    }

    // A callable that cannot be compared (a lambda, a std::function): the owner alone is the
    // identity, so one owner holds at most one such listener per event class or message type.
    static ListenerId ForOwner(const void* owner) {
        return ListenerId(reinterpret_cast<std::uintptr_t>(owner), typeid(OwnerOnly));
    }

    // A fresh identity that no target, function or owner can produce: for plain callbacks
    // subscribed without an owner. Main thread only, like every listener list.
    static ListenerId Unique() {
        static std::uintptr_t lastToken = 0;
        return ListenerId(++lastToken, typeid(UniqueToken));
    }

    // Address of the target object, 0 for free functions.
    std::uintptr_t TargetAddress() const { return mTargetAddress; }

    friend bool operator==(const ListenerId&, const ListenerId&) = default;
    friend auto operator<=>(const ListenerId&, const ListenerId&) = default;

private:
    struct OwnerOnly {};
    struct UniqueToken {};
    // Large enough for a member-function pointer (pointer plus this-adjustment).
    static constexpr std::size_t kFunctionBytes = 2 * sizeof(void*);

    ListenerId(std::uintptr_t targetAddress, const std::type_info& functionType)
        : mTargetAddress(targetAddress), mFunctionType(functionType) {}

    template <class Target>
    static std::uintptr_t MostDerivedAddress(const Target* target) {
        if constexpr (std::is_polymorphic_v<Target>) {
            return reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(target));
        } else {
            return reinterpret_cast<std::uintptr_t>(static_cast<const void*>(target));
        }
    }

    template <class Pointer>
    void StoreBits(Pointer pointer) {
        static_assert(sizeof(Pointer) <= kFunctionBytes, "function pointer larger than expected");
        std::memcpy(mFunctionBits.data(), &pointer, sizeof(Pointer));
    }

    std::uintptr_t mTargetAddress = 0;
    std::type_index mFunctionType;
    std::array<unsigned char, kFunctionBytes> mFunctionBits{};
};

} // namespace Tansy
