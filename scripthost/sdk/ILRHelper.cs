// What script code can ask of the script support itself.
using System;

namespace Veltra
{
    public static class ILRHelper
    {
        // True whenever script support runs, which is from the start: code shared with the shell
        // (a table mapper, for one) takes its script path when it reads true.
        public static readonly bool IsRunning = true;
    }

    // Marks a class that lets script classes implement a shell type. Script classes implement shell
    // interfaces directly in this runtime, so the shell finds no such class to create; the marker
    // stays for code that carries it.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class ILAdapterAttribute : Attribute
    {
    }

    // Declared beside ILAdapterAttribute; nothing reads it.
    [AttributeUsage(AttributeTargets.All, Inherited = false)]
    public sealed class ILBindingAttribute : Attribute
    {
    }
}
