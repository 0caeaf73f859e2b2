// TODO(#3): start the engine.
int main()
{
    return 1;
}
