// What the demo server needs to know: where to listen and which keys to accept.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "tools/demo-server/faults.h"

namespace lumo_demo {

struct DemoConfig {
  std::string host = "127.0.0.1";  // loopback only
  int port = 8765;
  std::string catalogueAppKey;        // the catalogue answers only this app_key
  std::string topAppKey;              // the gateway answers only this app_key ...
  std::string topAppSecret;           // ... with requests signed with this secret
  Fault defaultFault = Fault::kNone;  // misbehaviour of every API answer (--fault)
  // How many answers still get `defaultFault` (--fault-count), shared by every route;
  // null: all of them. Lets a test see a client recover once the server does.
  std::shared_ptr<std::atomic<long>> faultyAnswersLeft;

  // The default fault of the next answer, counted against `faultyAnswersLeft`.
  Fault NextDefaultFault() const {
    if (!faultyAnswersLeft || defaultFault == Fault::kNone) return defaultFault;
    return faultyAnswersLeft->fetch_sub(1) > 0 ? defaultFault : Fault::kNone;
  }
};

}  // namespace lumo_demo
