#nullable enable

using System.Collections.Generic;
using System.Text.Json.Serialization;

public class Owner
{
    [JsonPropertyName("login")]
    public string Login { get; set; } = null!;
}

public class Root
{
    [JsonPropertyName("id")]
    public long Id { get; set; }
    [JsonPropertyName("name")]
    public string Name { get; set; }
    [JsonPropertyName("tags")]
    public List<string> Tags { get; set; } = null!;
    [JsonPropertyName("note")]
    public object? Note { get; set; }
    [JsonPropertyName("owner")]
    public Owner Owner { get; set; } = null!;
}
