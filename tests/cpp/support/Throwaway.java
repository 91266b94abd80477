/** Loaded by a throw-away IsolatingLoader. */
public class Throwaway {}
