// The documents of bench_json read and written both ways: through Veltra.JsonMapper, and through
// Newtonsoft.Json (Debian's libnewtonsoft-json5.0-cil) as the script could call it directly.
using System.Collections.Generic;
using System.Text;
using Newtonsoft.Json;
using Veltra;

namespace BenchJson
{
    public enum Kind { Weapon, Armor, Potion }

    public class Drop
    {
        public int item;
        public int count;
        public float rate;
    }

    public class Stats
    {
        public int atk;
        public int def;
        public double crit;
    }

    // A row of a game's item table as a server sends it.
    public class Record
    {
        public int id;
        public string name;
        public string desc;
        public Kind kind;
        public long price;
        public bool tradable;
        public List<string> tags;
        public Stats stats;
        public List<Drop> drops;
        public Dictionary<string, int> extra;
        public string Icon { get; set; }
    }

    // A small server answer.
    public class LoginAnswer
    {
        public int code;
        public string message;
        public long serverTime;
        public string token;
        public Stats stats;
    }

    public static class JsonBench
    {
        static string table;
        static string answer;
        static List<Record> records;

        public static void Prepare(int rows)
        {
            var text = new StringBuilder("[");
            for (int i = 0; i < rows; ++i)
            {
                if (i > 0) text.Append(',');
                text.Append("{\"id\":").Append(i).Append(",\"name\":\"Item ").Append(i)
                    .Append("\",\"desc\":\"A fine item with a longer description, number ").Append(i)
                    .Append("\",\"kind\":").Append(i % 3).Append(",\"price\":").Append(i * 17)
                    .Append(",\"tradable\":").Append(i % 2 == 0 ? "true" : "false")
                    .Append(",\"tags\":[\"sharp\",\"rare\",\"set").Append(i % 10).Append("\"]")
                    .Append(",\"stats\":{\"atk\":").Append(i % 100).Append(",\"def\":3,\"crit\":0.25}")
                    .Append(",\"drops\":[{\"item\":1,\"count\":2,\"rate\":0.5},{\"item\":").Append(i % 50)
                    .Append(",\"count\":1,\"rate\":0.125}],\"extra\":{\"slot\":").Append(i % 4)
                    .Append(",\"level\":").Append(i % 60).Append("},\"Icon\":\"icon_").Append(i % 200).Append("\"}");
            }
            table = text.Append(']').ToString();
            answer = "{\"code\":0,\"message\":\"ok\",\"serverTime\":1767080000123,\"token\":\"a81f0c9d2b7e4f10\"," +
                     "\"stats\":{\"atk\":12,\"def\":4,\"crit\":0.05}}";
            records = JsonConvert.DeserializeObject<List<Record>>(table);
        }

        public static int TableLength() { return table.Length; }

        public static int AnswerLength() { return answer.Length; }

        public static int MapperReadTable() { return JsonMapper.ToList<Record>(table).Count; }
        public static int NewtonsoftReadTable() { return JsonConvert.DeserializeObject<List<Record>>(table).Count; }
        public static int MapperReadAnswer() { return JsonMapper.ToObject<LoginAnswer>(answer).code; }
        public static int NewtonsoftReadAnswer() { return JsonConvert.DeserializeObject<LoginAnswer>(answer).code; }
        public static int MapperWriteTable() { return JsonMapper.ToJson(records).Length; }
        public static int NewtonsoftWriteTable() { return JsonConvert.SerializeObject(records).Length; }

        // Whether both ways read the same values and write the same text.
        public static bool SameResults()
        {
            string viaMapper = JsonConvert.SerializeObject(JsonMapper.ToList<Record>(table));
            string viaNewtonsoft = JsonConvert.SerializeObject(JsonConvert.DeserializeObject<List<Record>>(table));
            string answerViaMapper = JsonConvert.SerializeObject(JsonMapper.ToObject<LoginAnswer>(answer));
            string answerViaNewtonsoft = JsonConvert.SerializeObject(JsonConvert.DeserializeObject<LoginAnswer>(answer));
            return viaMapper == viaNewtonsoft && answerViaMapper == answerViaNewtonsoft &&
                   JsonMapper.ToJson(records) == JsonConvert.SerializeObject(records);
        }
    }

    public static class Main
    {
        public static void Start() {}
        public static void Update(float deltaTime) {}
    }
}
