// The first build of the reload tests' assembly; Version2.cs is the changed one.
namespace HotFix.Tests {
  public static class Version {
    static int calls;
    public static int Number() { return 1; }
    public static int CountCalls() { return ++calls; }
  }
}
