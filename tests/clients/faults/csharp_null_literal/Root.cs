#nullable enable

using System.Collections.Generic;
using System.Text.Json.Serialization;

public class Owner
{
    [JsonPropertyName("login")]
    public string Login { get; set; }
}

public class Root
{
    [JsonPropertyName("id")]
    public long Id { get; set; }
    [JsonPropertyName("name")]
    public string Name { get; set; } = null;
    [JsonPropertyName("tags")]
    public List<string> Tags { get; set; }
    [JsonPropertyName("note")]
    public object? Note { get; set; }
    [JsonPropertyName("owner")]
    public Owner Owner { get; set; }
}
