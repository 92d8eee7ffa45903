// The changed build of the reload tests' assembly.
namespace HotFix.Tests {
  public static class Version {
    static int calls;
    public static int Number() { return 2; }
    public static int CountCalls() { return ++calls; }
  }
}
