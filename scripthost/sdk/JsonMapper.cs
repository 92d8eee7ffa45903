// JSON text onto script classes and back. The shell parses the text and fills objects of the
// requested type: public fields and properties (matched by name, failing that ignoring case; the
// document's extra members are passed over, missing ones keep the constructor's values), nested
// classes and structs, T[] and List<T>, Dictionary<string, T>, enums (from their number or constant
// name; written as numbers), primitives (integers also from quoted numbers), strings and null.
// Bad text, or a value that does not fit its member, throws JsonException.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Veltra
{
    public class JsonException : Exception
    {
        public JsonException(string message) : base(message) { }
    }

    public static class JsonMapper
    {
        public static T ToObject<T>(string json)
        {
            return (T)ToObject(json, typeof(T));
        }

        public static object ToObject(string json, Type type)
        {
            if (json == null) throw new ArgumentNullException("json");
            if (type == null) throw new ArgumentNullException("type");
            string error;
            object value = Read(json, type, out error);
            if (error != null) throw new JsonException(error);
            return value;
        }

        public static List<T> ToList<T>(string json)
        {
            return ToObject<List<T>>(json);
        }

        public static Dictionary<string, T> ToDictionary<T>(string json)
        {
            return ToObject<Dictionary<string, T>>(json);
        }

        public static string ToJson(object value, bool indented = false)
        {
            string error;
            string json = Write(value, indented, out error);
            if (error != null) throw new JsonException(error);
            return json;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object Read(string json, Type type, out string error);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Write(object value, bool indented, out string error);
    }
}
