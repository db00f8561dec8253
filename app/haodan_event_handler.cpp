#include "app/haodan_event_handler.h"

namespace lumo {

CHaoDanEventHandler::CHaoDanEventHandler(Nimbo::HWND window)
    : external_(new HaoDanClientCall(window)) {}

CHaoDanEventHandler::~CHaoDanEventHandler() {
  external_->Release();
}

Nimbo::HRESULT CHaoDanEventHandler::GetHostInfo(Nimbo::CWebBrowserUI*, Nimbo::DOCHOSTUIINFO* info) {
  if (info != nullptr) {
    info->dwFlags |= Nimbo::DOCHOSTUIFLAG_NO3DBORDER | Nimbo::DOCHOSTUIFLAG_NO3DOUTERBORDER;
  }
  return Nimbo::S_OK;
}

Nimbo::HRESULT CHaoDanEventHandler::GetExternal(Nimbo::CWebBrowserUI*,
                                                Nimbo::IDispatch** dispatch) {
  // A caller without a slot gets nothing; the reference would be lost.
  if (dispatch == nullptr) return Nimbo::E_POINTER;
  external_->AddRef();
  *dispatch = external_;
  return Nimbo::S_OK;
}

}  // namespace lumo
