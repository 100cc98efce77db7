#nullable enable

using System.Collections.Generic;
using System.Text.Json.Serialization;

public class Owner
{
    [JsonPropertyName("login")]
    public required string Login { get; set; }
}

public class Root
{
    [JsonPropertyName("id")]
    public required long Id { get; set; }
    [JsonPropertyName("name")]
    public string Name { get; set; }
    [JsonPropertyName("tags")]
    public required List<string> Tags { get; set; }
    [JsonPropertyName("note")]
    public object? Note { get; set; }
    [JsonPropertyName("owner")]
    public required Owner Owner { get; set; }
}
