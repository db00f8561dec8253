/*
 * Registers the catalogue's two HTTP routes on the server. The list route checks app_key, then the
 * list name, turns the query parameters into a CatalogueQuery, runs it on the shared sample
 * catalogue and answers JSON. The picture route renders a JPEG for a known goods id. Both hand
 * their body, error bodies included, to Respond with the next default fault, so `--fault` and a
 * request's own "fault" parameter shape every answer of these routes.
 */
#include "tools/demo-server/catalogue_routes.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "tools/demo-server/catalogue_query.h"
#include "tools/demo-server/faults.h"
#include "tools/demo-server/pictures.h"
#include "tools/demo-server/sample_catalogue.h"

namespace lumo_demo {
namespace {

constexpr char kJson[] = "application/json; charset=utf-8";

// The whole text must parse as a decimal int, or the fallback is used: an absent parameter gives
// empty text, which from_chars rejects; "3x" stops early, so the end check fails; an out-of-range
// number reports an error. Example: page=3 gives 3, page=3x gives 1.
int IntParam(const httplib::Request& request, const char* name, int fallback) {
  std::string text = request.get_param_value(name);
  int value = fallback;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

CatalogueQuery QueryOf(const httplib::Request& request, std::string list) {
  CatalogueQuery query;
  query.list = std::move(list);
  query.text = request.get_param_value("q");
  query.cateId = IntParam(request, "cate_id", 0);
  for (const std::string& name : FilterNames()) {
    // Only a value of exactly "1" switches a filter on, so "true" or "yes" are ignored; the
    // filters are kept in FilterNames order.
    if (request.get_param_value(name.c_str()) == "1") query.filters.push_back(name);
  }
  query.sort = request.get_param_value("sort");
  // page=0 or page=-5 become 1, and this clamped page is the one AnswerJson reports.
  query.page = std::max(IntParam(request, "page", 1), 1);
  return query;
}

// Pictures are served by this server, at the address the client reached it on.
std::string PictureBase(const httplib::Request& request) {
  return "http://" + request.local_addr + ":" + std::to_string(request.local_port) + "/pictures/";
}

}  // namespace

void RegisterCatalogueRoutes(httplib::Server& server, const DemoConfig& config) {
  server.Get(R"(/api/v1/([A-Za-z_]+))",
             [config](const httplib::Request& request, httplib::Response& response) {
               std::string body;
               // The key is checked before the list name, so a wrong key on an unknown list gets
               // 403, not 404.
               if (request.get_param_value("app_key") != config.catalogueAppKey) {
                 response.status = 403;
                 body = ErrorJson(10001, "invalid app_key");
               } else if (!IsCatalogueList(request.matches[1].str())) {
                 response.status = 404;
                 body = ErrorJson(10002, "unknown list");
               } else {
                 CatalogueQuery query = QueryOf(request, request.matches[1].str());
                 body = AnswerJson(RunQuery(SampleCatalogue::Instance(), query), query.page,
                                   PictureBase(request));
               }
               Respond(request, response, config.NextDefaultFault(), std::move(body), kJson);
             });

  server.Get(R"(/pictures/(\d+)\.jpg)", [config](const httplib::Request& request,
                                                 httplib::Response& response) {
    // The pattern admits only digits; the id is looked up as text.
    const SampleProduct* product = SampleCatalogue::Instance().Find(request.matches[1].str());
    if (product == nullptr) {
      response.status = 404;
      Respond(request, response, config.NextDefaultFault(),
              "<html><head><title>404 Not Found</title></head><body>"
              "<h1>404 Not Found</h1><p>No picture for this product.</p></body></html>",
              "text/html; charset=utf-8");
      return;
    }
    // Pictures never change: a fixed date, as a static file server would send.
    response.set_header("Last-Modified", "Sat, 01 Jun 2024 00:00:00 GMT");
    // The picture is rendered anew on each request.
    Respond(request, response, config.NextDefaultFault(), ProductPictureJpeg(*product),
            "image/jpeg");
  });
}

}  // namespace lumo_demo
