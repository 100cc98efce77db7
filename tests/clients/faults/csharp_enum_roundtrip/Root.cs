#nullable enable

using System.Collections.Generic;
using System.Text.Json.Serialization;

[System.Text.Json.Serialization.JsonConverter(typeof(Tag.Converter))]
public readonly record struct Tag
{
    public Tag(string value) => Value = value;

    public string Value { get; }

    public static readonly Tag A = new("a");

    public override string ToString() => Value;

    public sealed class Converter : System.Text.Json.Serialization.JsonConverter<Tag>
    {
        public override Tag Read(ref System.Text.Json.Utf8JsonReader reader, System.Type typeToConvert, System.Text.Json.JsonSerializerOptions options) =>
            new(reader.GetString() ?? "");

        public override void Write(System.Text.Json.Utf8JsonWriter writer, Tag value, System.Text.Json.JsonSerializerOptions options) =>
            writer.WriteStringValue(value.Value.ToUpperInvariant());
    }
}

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
    public string Name { get; set; }
    [JsonPropertyName("tags")]
    public List<Tag> Tags { get; set; }
    [JsonPropertyName("note")]
    public object? Note { get; set; }
    [JsonPropertyName("owner")]
    public Owner Owner { get; set; }
}
