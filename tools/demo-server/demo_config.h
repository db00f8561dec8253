// What the demo server needs to know: where to listen and which keys to accept.
#pragma once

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
};

}  // namespace lumo_demo
