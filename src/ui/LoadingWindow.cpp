/*
 * Registers and unregisters the same progress handler, so InitMsg and ClearMsg must stay a
 * matching pair.
 */
#include "ui/LoadingWindow.h"

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnProgress));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnProgress));
}
