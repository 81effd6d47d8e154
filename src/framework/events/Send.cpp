/*
 * Static entry points that forward to the single dispatcher instance, where a listener is matched
 * by message type and identity.
 */
#include "framework/events/Send.h"

// A null function leaves mInvoke empty, so calling it does nothing.
BroadcastCallBack::BroadcastCallBack(void (*function)(const SendArgs&))
    : mId(Tansy::ListenerId::ForFunction(function)), mInvoke(function) {}

void Send::RegisterMsg(SendType type, BroadcastCallBack callback) {
    Instance().AddCallBack(type, std::move(callback));
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().RemoveCallBack(type, callback.Id());
}

// Listeners registered as target and method have another identity and stay, even when `owner` is
// their target.
void Send::UnregisterMsg(SendType type, const void* owner) {
    Instance().RemoveCallBack(type, Tansy::ListenerId::ForOwner(owner));
}

void Send::SendMsg(SendType type, const SendArgs& objs) {
    Instance().Dispatch(type, objs);
}
