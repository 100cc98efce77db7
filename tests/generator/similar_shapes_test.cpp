// Similar shapes declared once, in all five languages: the merged type under
// its commonest role, with the member only some of its uses had optional in
// each language's way.
#include <gtest/gtest.h>

#include <string>

#include "generator/csharp/csharp.h"
#include "generator/golang/golang.h"
#include "generator/kotlin/kotlin.h"
#include "generator/python/python.h"
#include "generator/typescript/typescript.h"
#include "model_fixture.h"

namespace tarnwick::generator {
namespace {

// The four people are the root's user and sender and the pull request's user and assignee. The
// role user occurs twice and the others once, so the merged type is called User, and the assignee
// and sender members refer to it. Only the pull request's user has site_admin, so that member is
// optional and comes after the three they share.
TEST(SimilarShapes, AreDeclaredOnceInEveryLanguage) {
    schema::InferOptions options;
    options.mergeSimilar = true;
    // Four people at three roles, one with a member more.
    const testing::InferredModel model = testing::inferModel(
        R"({"user":{"login":"a","id":1,"url":"u"},"pull_request":{"number":7,)"
        R"("user":{"login":"b","id":2,"url":"v","site_admin":false},"assignee":{"login":"c","id":3,"url":"w"}},)"
        R"("sender":{"login":"d","id":4,"url":"x"}})",
        "Root", options);
    // The missing member shows as bool?, while the shared ones stay non-nullable. A property may
    // have the same name as its type in C#, so "public User User" needs no renaming.
    EXPECT_EQ(csharp::Generate(model.types),
              "#nullable enable\n\nusing System.Text.Json.Serialization;\n\npublic class User\n{\n"
              "    [JsonPropertyName(\"login\")]\n    public string Login { get; set; }\n"
              "    [JsonPropertyName(\"id\")]\n    public long Id { get; set; }\n"
              "    [JsonPropertyName(\"url\")]\n    public string Url { get; set; }\n"
              "    [JsonPropertyName(\"site_admin\")]\n    public bool? SiteAdmin { get; set; }\n}\n"
              "\npublic class PullRequest\n{\n    [JsonPropertyName(\"number\")]\n"
              "    public long Number { get; set; }\n    [JsonPropertyName(\"user\")]\n"
              "    public User User { get; set; }\n    [JsonPropertyName(\"assignee\")]\n"
              "    public User Assignee { get; set; }\n}\n\npublic class Root\n{\n"
              "    [JsonPropertyName(\"user\")]\n    public User User { get; set; }\n"
              "    [JsonPropertyName(\"pull_request\")]\n"
              "    public PullRequest PullRequest { get; set; }\n"
              "    [JsonPropertyName(\"sender\")]\n    public User Sender { get; set; }\n}\n");
    // The question mark stands without "| null", because site_admin was absent from some objects
    // but never held a null. A member that did hold one would print both.
    EXPECT_EQ(typescript::Generate(model.types),
              "export interface User {\n  login: string;\n  id: number;\n  url: string;\n"
              "  site_admin?: boolean;\n}\n\nexport interface PullRequest {\n  number: number;\n"
              "  user: User;\n  assignee: User;\n}\n\nexport interface Root {\n  user: User;\n"
              "  pull_request: PullRequest;\n  sender: User;\n}\n");
    // The default of null lets a caller leave site_admin out of the constructor call. Kotlin keeps
    // the JSON names here, so no json comment is printed.
    EXPECT_EQ(kotlin::Generate(model.types),
              "data class User(\n    val login: String,\n    val id: Long,\n    val url: String,\n"
              "    val site_admin: Boolean? = null\n)\n\ndata class PullRequest(\n"
              "    val number: Long,\n    val user: User,\n    val assignee: User\n)\n\n"
              "data class Root(\n    val user: User,\n    val pull_request: PullRequest,\n"
              "    val sender: User\n)\n");
    // Optional is the one name taken from typing, on account of site_admin. With kw_only=True, a
    // field with a default may stand before one without, so the order of members need not change.
    EXPECT_EQ(python::Generate(model.types),
              "from __future__ import annotations\n\nfrom dataclasses import dataclass\n"
              "from typing import Optional\n\n\n@dataclass(kw_only=True)\nclass User:\n"
              "    login: str\n    id: int\n    url: str\n    site_admin: Optional[bool] = None\n\n\n"
              "@dataclass(kw_only=True)\nclass PullRequest:\n    number: int\n    user: User\n"
              "    assignee: User\n\n\n@dataclass(kw_only=True)\nclass Root:\n    user: User\n"
              "    pull_request: PullRequest\n    sender: User\n");
    // The pointer keeps a missing site_admin apart from false: with omitempty, encoding/json
    // leaves out a nil pointer but still writes a pointer to false. The field names are
    // capitalised because that package skips unexported fields, and the tags hold the JSON names.
    EXPECT_EQ(golang::Generate(model.types),
              "package models\n\ntype User struct {\n\tLogin string `json:\"login\"`\n"
              "\tId int64 `json:\"id\"`\n\tUrl string `json:\"url\"`\n"
              "\tSiteAdmin *bool `json:\"site_admin,omitempty\"`\n}\n\ntype PullRequest struct {\n"
              "\tNumber int64 `json:\"number\"`\n\tUser User `json:\"user\"`\n"
              "\tAssignee User `json:\"assignee\"`\n}\n\ntype Root struct {\n\tUser User `json:\"user\"`\n"
              "\tPullRequest PullRequest `json:\"pull_request\"`\n\tSender User `json:\"sender\"`\n}\n");
}

}  // namespace
}  // namespace tarnwick::generator
