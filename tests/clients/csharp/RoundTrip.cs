// Reads each sample into the types generated for it with System.Text.Json,
// unknown members refused and nullable annotations respected, and writes the
// value back out, to <out>/<sample>.json; the harness compares it with the
// sample. A sample that cannot be read or written is reported on one line,
// "FAIL <sample>: <problem>", continued on lines that start with blanks.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text.Json;
using System.Text.Json.Serialization;

public static partial class Program
{
    static readonly JsonSerializerOptions Options = new()
    {
        UnmappedMemberHandling = JsonUnmappedMemberHandling.Disallow,
        RespectNullableAnnotations = true,
        MaxDepth = 4096,
    };

    static string RoundTrip<T>(string sample)
    {
        T? value = JsonSerializer.Deserialize<T>(sample, Options);
        return JsonSerializer.Serialize(value, Options);
    }

    public static int Main(string[] args)
    {
        string output = args[0];
        bool failed = false;
        foreach (var (name, samplePath, run) in Checks)
        {
            try
            {
                File.WriteAllText(Path.Combine(output, name + ".json"), run(File.ReadAllText(samplePath)));
            }
            catch (Exception problem)
            {
                failed = true;
                Console.WriteLine($"FAIL {name}: {problem.GetType().Name}: {problem.Message.Replace("\n", "\n  ")}");
            }
        }
        return failed ? 1 : 0;
    }
}
