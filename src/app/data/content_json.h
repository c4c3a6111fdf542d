// The puzzle tables and the text table as one JSON object, for the driver's
// `content` command.
#pragma once

#include <nlohmann/json.hpp>

namespace Content {

// {"levels":[{"Level","Letter","Words","Bounds"} x150],
//  "daily":{"1":[{"Level","Letter","Words"} x60],"2":...,"3":...},
//  "texts":{"<id>":{"EN","CH","TW"},...}}; an empty bonus field gives [].
nlohmann::json contentJson();

}  // namespace Content
